// Build tool: renders the shell's SVG icon sources to PNG. Arguments: the output folder, the source folder, then
// entries "<relative path without extension>:<size in pixels>"; each entry reads <source>/<path>.svg and writes
// <output>/<path>.png, or <output>/<path>-<size>x<size>.png when the entry ends in "+".
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: zor_render_svg <output> <sources> <path:size[+]>...\n", stderr);
        return 2;
    }
    const QDir output(arguments.at(1));
    const QDir sources(arguments.at(2));
    for (int i = 3; i < arguments.size(); ++i) {
        QString entry = arguments.at(i);
        const bool sized = entry.endsWith(QLatin1Char('+'));
        if (sized)
            entry.chop(1);
        const QString path = entry.section(QLatin1Char(':'), 0, 0);
        const int size = entry.section(QLatin1Char(':'), 1).toInt();
        QSvgRenderer renderer(sources.filePath(path + QStringLiteral(".svg")));
        if (!renderer.isValid() || size <= 0 || size > 1024) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(entry));
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString target = output.filePath(sized ? QStringLiteral("%1-%2x%2.png").arg(path).arg(size)
                                                      : path + QStringLiteral(".png"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
