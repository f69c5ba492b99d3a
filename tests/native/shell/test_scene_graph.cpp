#include "scene_graph.h"

#include <gtest/gtest.h>

using lonta::shell::chooseSceneGraphBackend;
using lonta::shell::SceneGraphBackend;

namespace {

struct BackendCase {
    const char* what;
    bool gpu; // a GPU device node exists
    const char* variable; // set in the environment, or nullptr
    const char* value;
    SceneGraphBackend expected;
};

void PrintTo(const BackendCase& c, std::ostream* os)
{
    *os << c.what;
}

class SceneGraphChoice : public ::testing::TestWithParam<BackendCase> { };

TEST_P(SceneGraphChoice, DecidesLikeTheTable)
{
    const BackendCase& c = GetParam();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ayse"));
    if (c.variable)
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
    const QStringList devices = c.gpu ? QStringList{QStringLiteral("/dev/dri/renderD128")} : QStringList{};
    EXPECT_EQ(chooseSceneGraphBackend(environment, devices), c.expected);
}

constexpr auto kDefault = SceneGraphBackend::QtDefault;
constexpr auto kSoftware = SceneGraphBackend::Software;

INSTANTIATE_TEST_SUITE_P(Cases, SceneGraphChoice,
    ::testing::Values(BackendCase{"a GPU keeps OpenGL", true, nullptr, nullptr, kDefault},
        BackendCase{"no GPU: only llvmpipe, so software", false, nullptr, nullptr, kSoftware},
        BackendCase{"the user's backend wins without a GPU", false, "QT_QUICK_BACKEND", "rhi", kDefault},
        BackendCase{"the user's older setting wins too", false, "QMLSCENE_DEVICE", "opengl", kDefault},
        BackendCase{"the user's software stays the user's", true, "QT_QUICK_BACKEND", "software", kDefault},
        BackendCase{"an empty setting is no setting", false, "QT_QUICK_BACKEND", "", kSoftware},
        BackendCase{"software OpenGL forced over a GPU", true, "LIBGL_ALWAYS_SOFTWARE", "1", kSoftware},
        BackendCase{"software OpenGL turned off", true, "LIBGL_ALWAYS_SOFTWARE", "0", kDefault},
        BackendCase{"llvmpipe asked for over a GPU", true, "GALLIUM_DRIVER", "llvmpipe", kSoftware},
        BackendCase{"a hardware gallium driver", true, "GALLIUM_DRIVER", "radeonsi", kDefault}));

} // namespace
