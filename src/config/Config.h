#pragma once

#include "config/PAUT.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Output.h"
#include "param/value/Transform.h"
#include "ptwutils/lib/Exception.h"

#include <QHash>
#include <QString>
#include <QVariant>

class FullAperturePrAvailable;

namespace zor::config {

class EncodersConfig;
class Inspection;
class Part;
class Probe;
class ProbeList;
class ReferenceAScanList;
class Scan;
class ScanList;

using UserStateValue = param::EnumValueOf<enums::UserState>;
using ProductMapValue = QHash<QString, QVariant>;

// The root of the configuration tree of one open file: part, encoders, probes, inspection and scans, with the
// target product and its limits, the phased-array/conventional mode and the state the user asks for. It is saved
// and loaded as the parameter XML of this one parameter.
class Config : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(Config, param::Param)

public:
    // True while the file is opened for the analysis of recorded data; never edited by the user.
    class Analysis : public param::LeafRTInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Config::Analysis, param::LeafRTInput<BaseType<bool>>)

    public:
        using LeafRTInput::LeafRTInput;
        ~Analysis() override;

        bool isUiEnabled() const override;
    };

    // The identifier of the target product; any text is kept, the built-in products are offered.
    class ProductId : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Config::ProductId, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~ProductId() override;

        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;

        // One ("uiName", identifier) pair per built-in profile, built once.
        static const ChoiceList& productChoices();
    };

    // The key/value map of the target product's profile; an unsupported product is reported and read as "lumet".
    class ProductMap : public param::Output<ProductMapValue>
    {
        ZOR_PARAM_TYPE_NAMES(Config::ProductMap, param::Output<ProductMapValue>)

    public:
        ProductMap(Config* config, const QString& name);
        ~ProductMap() override;

        bool recalculate() const override;

    private:
        Config* m_config;
    };

    // The configuration's coordinate frame: always the identity.
    class Matrix : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(Config::Matrix, param::Transform)

    public:
        using Transform::Transform;
        ~Matrix() override;

        bool recalculate() const override;
    };

    // The state the user asks for; it switches the checks of the whole open file off while stopped.
    class UserState : public param::LeafRTInput<UserStateValue>
    {
        ZOR_PARAM_TYPE_NAMES(Config::UserState, param::LeafRTInput<UserStateValue>)

    public:
        using param::LeafRTInput<UserStateValue>::setValue;

        UserState(Config* config, const QString& name);
        ~UserState() override;

        QString uiNameShort() const override;
        QString uiNameLong() const override;
        int validate(QString& reason) const override;
        void rollback() override;
        bool setValue(const TType& value) override;

    private:
        void applyCheckState(const TType& value);

        Config* m_config;
    };

    class NotOnConfigException : public zor::Exception
    {
    public:
        explicit NotOnConfigException(const QString& path);
        ~NotOnConfigException() override;
    };

    Config(param::Param* parent, const QString& name, const QString& productId);
    ~Config() override;

    // The configuration at or above the parameter.
    static Config* configOf(param::Param* param);
    static const Config* configOf(const param::Param* param);

    Analysis& analysis() const { return *m_analysis; }
    ProductId& productId() const { return *m_productId; }
    ProductMap& productMap() const { return *m_productMap; }
    Matrix& matrix() const { return *m_matrix; }
    UserState& userState() const { return *m_userState; }
    ::FullAperturePrAvailable& fullAperturePrAvailable() const { return *m_fullAperturePrAvailable; }
    Part& part() const { return *m_part; }
    EncodersConfig& encoders() const { return *m_encoders; }
    ProbeList& probes() const { return *m_probes; }
    ::PAUT& paut() const { return *m_paut; }
    Inspection& inspection() const { return *m_inspection; }
    ReferenceAScanList& referencesAScansList() const { return *m_referencesAScansList; }
    ScanList& scans() const { return *m_scans; }

    bool hasPhasedArrayScan() const;
    bool hasLinearScan() const;
    bool hasConstantResolutionScan() const;
    // The first scan that transmits or receives with the probe; ChildNotFoundException when none does.
    Scan* scanOfProbe(const Probe* probe) const;
    bool hasScanOfProbe(const Probe* probe) const;
    // The key prefix of the product limits of the current mode.
    QString limitsPrefix() const;

    // Registers the classes that configurations create by name; once per process.
    static void Init();
    // Removes every open file, the last one first, and releases the library's resources.
    static void DeInit();

    // Param
    void fromElement(const QDomElement& element) override;
    TypeE type() const override;
    unsigned elementVersion() const override;

private:
    Analysis* m_analysis = nullptr;
    ProductId* m_productId = nullptr;
    ProductMap* m_productMap = nullptr;
    Matrix* m_matrix = nullptr;
    UserState* m_userState = nullptr;
    ::FullAperturePrAvailable* m_fullAperturePrAvailable = nullptr;
    Part* m_part = nullptr;
    EncodersConfig* m_encoders = nullptr;
    ProbeList* m_probes = nullptr;
    ::PAUT* m_paut = nullptr;
    Inspection* m_inspection = nullptr;
    ReferenceAScanList* m_referencesAScansList = nullptr;
    ScanList* m_scans = nullptr;
};

} // namespace zor::config
