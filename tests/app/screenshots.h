#pragma once

// The screenshot tool's pieces: the Shooter that writes the pictures, and
// the views each feature adds beyond its page as the sidebar opens it.

#include <QDir>
#include <QString>
#include <array>

namespace lonta::testing {

class AppHarness;

class Shooter {
public:
    explicit Shooter(QDir out)
        : m_out(std::move(out))
    {
    }

    // Writes OUTDIR/<name>.png of the window as it is after a moment's rest.
    bool shoot(const AppHarness& app, const QString& name);
    void fail(const QString& what);
    bool failed() const { return m_failed; }

private:
    QDir m_out;
    bool m_failed = false;
};

// One feature's views over the demo vault, unlocked: called once per look,
// with the suffix ("-en-light") that every name of that look ends with.
// Each leaves the app on a page of its own choosing with no dialog open.
using FeatureShots = void (*)(Shooter& shooter, AppHarness& app, const QString& suffix);

void shootVaultViews(Shooter& shooter, AppHarness& app, const QString& suffix);
void shootSubscriptionViews(Shooter& shooter, AppHarness& app, const QString& suffix);
void shootReportViews(Shooter& shooter, AppHarness& app, const QString& suffix);
void shootSettingsViews(Shooter& shooter, AppHarness& app, const QString& suffix);

inline std::array<FeatureShots, 4> featureShots()
{
    return {shootVaultViews, shootSubscriptionViews, shootReportViews, shootSettingsViews};
}

} // namespace lonta::testing
