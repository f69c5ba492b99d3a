#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace lonta::shell {

// Which scene graph Qt Quick draws with. Where the only OpenGL is a software
// rasteriser (Mesa's llvmpipe on a machine without a GPU), Qt Quick's own
// software renderer draws the same windows in far less memory: the
// rasteriser's libraries and buffers are never loaded.
enum class SceneGraphBackend {
    QtDefault, // whatever Qt picks (OpenGL on Linux), or what the user set
    Software,
};

// The choice for a machine with these GPU device nodes (/dev/dri/card0,
// /dev/nvidia0, ...) and this environment. The user's QT_QUICK_BACKEND (or
// its older name QMLSCENE_DEVICE) always wins. LIBGL_ALWAYS_SOFTWARE, or a
// GALLIUM_DRIVER naming a software rasteriser, means software OpenGL; so does
// a machine without a GPU device, where Mesa has only its rasteriser to offer.
//
// Asking OpenGL for its renderer would say the same, but a context of
// llvmpipe costs about two seconds and 60 MB that stay: the devices tell it
// for nothing.
SceneGraphBackend chooseSceneGraphBackend(
    const QProcessEnvironment& environment, const QStringList& gpuDevices);

// The GPU device nodes of this machine.
QStringList gpuDeviceNodes();

// Decides for this machine and applies it. Call after the application object
// exists and before the first window. Only where Qt draws through OpenGL by
// default (Linux and the other X11 and Wayland systems).
void applySceneGraphBackend();

} // namespace lonta::shell
