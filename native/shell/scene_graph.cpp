#include "scene_graph.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace lonta::shell {

namespace {

bool isSet(const QProcessEnvironment& environment, const QString& name)
{
    return !environment.value(name).isEmpty();
}

bool isTrue(const QString& value)
{
    return !value.isEmpty() && value != QLatin1String("0")
        && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

} // namespace

SceneGraphBackend chooseSceneGraphBackend(
    const QProcessEnvironment& environment, const QStringList& gpuDevices)
{
    if (isSet(environment, QStringLiteral("QT_QUICK_BACKEND"))
        || isSet(environment, QStringLiteral("QMLSCENE_DEVICE")))
        return SceneGraphBackend::QtDefault; // Qt reads the user's choice itself
    if (isTrue(environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"))))
        return SceneGraphBackend::Software;
    const QString gallium = environment.value(QStringLiteral("GALLIUM_DRIVER"));
    if (gallium == QLatin1String("llvmpipe") || gallium == QLatin1String("softpipe"))
        return SceneGraphBackend::Software;
    return gpuDevices.isEmpty() ? SceneGraphBackend::Software : SceneGraphBackend::QtDefault;
}

QStringList gpuDeviceNodes()
{
    QStringList nodes;
    for (const auto& [folder, pattern] : {std::pair{"/dev/dri", "card*"}, std::pair{"/dev/dri", "renderD*"},
             std::pair{"/dev", "nvidia[0-9]*"}}) {
        const QDir dir(QString::fromLatin1(folder));
        for (const QString& name : dir.entryList({QString::fromLatin1(pattern)}, QDir::System | QDir::Files))
            nodes.append(dir.filePath(name));
    }
    return nodes;
}

void applySceneGraphBackend()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const auto backend = chooseSceneGraphBackend(QProcessEnvironment::systemEnvironment(), gpuDeviceNodes());
    if (backend == SceneGraphBackend::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
}

} // namespace lonta::shell
