#pragma once

#include "param/value/BaseType.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRef.h"
#include "param/leaf/LeafTEnum.h"
#include "param/value/MeasuredTypes.h"
#include "param/Param.h"

#include <QCoreApplication>
#include <QRgb>
#include <QSharedPointer>
#include <QTranslator>

namespace zor::io {
class FileAccessor;
}

namespace zor::param {

// The application preferences: the branch "prefs" of the root, stored as one parameter document in the per-user
// settings under "prefs/doc". The application builds its own subclass, which adds further preferences.
class Prefs : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(Prefs, Param)

public:
    class UIPalette;
    class Language;
    class UnitSystem;
    class DateFormat;
    class PowerSaving;
    class Brightness;

    // The settings key of the stored document and the older file read once at start-up.
    static const QString settingsKey;
    static const QString oldFileName;

    Prefs(Param* parent, const QString& name);
    ~Prefs() override;

    Param::TypeE type() const override { return Param::GROUP; }

    // Inside a transaction guard; the instance is what instance() answers until destroy().
    static Prefs* create(Param* parent, const QString& name);
    static void destroy();
    static Prefs* instance();
    // For the creation functions of subclasses.
    static void setInstance(Prefs* prefs);

    // Loads the older file when there is an acceptable one, else the settings key. Reports failures as messages.
    void load(const QSharedPointer<io::FileAccessor>& accessor);

    // Opaque colours of the palette of "/prefs/uiPalette"; 0 without preferences. Any thread.
    static QRgb uiPaletteForeground();
    static QRgb uiPaletteBackground();

    UIPalette* uiPalette() const { return m_uiPalette; }
    Language* language() const { return m_language; }
    UnitSystem* unitSystem() const { return m_unitSystem; }
    DateFormat* dateFormat() const { return m_dateFormat; }
    PowerSaving* powerSaving() const { return m_powerSaving; }
    // Null when the device offers no backlight.
    Brightness* brightness() const { return m_brightness; }

public Q_SLOTS:
    void savePrefs();

private:
    bool readOldFile(io::FileAccessor& accessor, QByteArray& bytes);
    void applyStored(const QByteArray& bytes, bool fromOldFile);

    UIPalette* m_uiPalette = nullptr;
    Language* m_language = nullptr;
    UnitSystem* m_unitSystem = nullptr;
    DateFormat* m_dateFormat = nullptr;
    PowerSaving* m_powerSaving = nullptr;
    Brightness* m_brightness = nullptr;
};

// The leaves of the preferences: their texts are translated in the context "Parameter::" and their class name.
template <class T>
class PrefsLeaf : public LeafInput<T>
{
public:
    PrefsLeaf(Param* parent, const QString& name, const char* context, const char* uiName, const char* help,
              const char* helpPage, Param::WidgetProps properties)
        : LeafInput<T>(parent, name, T(), false)
        , m_context(context)
        , m_uiName(uiName)
        , m_help(help)
        , m_helpPage(helpPage)
        , m_properties(properties)
    {}

    QString uiNameShort() const override { return QCoreApplication::translate(m_context, m_uiName); }
    QString uiNameLong() const override { return uiNameShort(); }
    QString uiNameMedium() const override { return uiNameShort(); }
    QString helpString() const override { return QCoreApplication::translate(m_context, m_help); }
    QString helpFile() const override { return QCoreApplication::translate(m_context, m_helpPage); }
    Param::WidgetProps widgetProperties() const override { return m_properties; }

private:
    const char* m_context;
    const char* m_uiName;
    const char* m_help;
    const char* m_helpPage;
    Param::WidgetProps m_properties;
};

class Prefs::UIPalette : public PrefsLeaf<EnumValueOf<enums::Prefs::UIPalette>>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::UIPalette, LeafInput<TType>)

public:
    explicit UIPalette(Param* parent);
    QRgb foregroundRgb() const;
    QRgb backgroundRgb() const;
};

class Prefs::Language : public PrefsLeaf<EnumValueOf<enums::Prefs::Language>>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::Language, LeafInput<TType>)

public:
    using LeafT<TType>::setValue;

    explicit Language(Param* parent);
    bool isInRange(const TType& value) const override;
    // Reloads the translations also when the value is refused or unchanged.
    bool setValue(const TType& value) override;
    // The catalogues follow a restored value back.
    void rollback() override;
    // Loads both catalogues of the current value; a missing one is reported to the user. Answers success.
    bool loadTranslations();

    static QString localeCode(int value);
    // The two translators the application installs at start-up.
    static QTranslator& qtTranslator();
    static QTranslator& appTranslator();
};

class Prefs::UnitSystem : public PrefsLeaf<EnumValueOf<enums::Prefs::UnitSystem>>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::UnitSystem, LeafInput<TType>)

public:
    explicit UnitSystem(Param* parent);
};

class Prefs::DateFormat : public PrefsLeaf<EnumValueOf<enums::Prefs::DateFormat>>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::DateFormat, LeafInput<TType>)

public:
    explicit DateFormat(Param* parent);
};

class Prefs::PowerSaving : public PrefsLeaf<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::PowerSaving, LeafInput<TType>)

public:
    explicit PowerSaving(Param* parent);
    bool isUiEnabled() const override { return false; }
};

// The screen brightness: stands for the device's backlight leaf but is stored like a plain leaf, so that the saved
// value is written through to the device on loading.
class Prefs::Brightness : public LeafRef<datatype::Percent>
{
    ZOR_PARAM_TYPE_NAMES(Prefs::Brightness, LeafRef<datatype::Percent>)

public:
    Brightness(Param* parent, LeafT<datatype::Percent>* target);

    QString uiNameShort() const override;
    QString uiNameLong() const override { return uiNameShort(); }
    QString uiNameMedium() const override { return uiNameShort(); }
    QString helpString() const override;
    QString helpFile() const override;
    datatype::Percent min() const override;
    datatype::Percent uiMin() const override;
    datatype::Percent step() const override;
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(ParamDoc& document) const override;
};

} // namespace zor::param
