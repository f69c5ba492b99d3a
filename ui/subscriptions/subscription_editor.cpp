#include "subscription_editor.h"

#include "money.h"
#include "schedule.h"

#include <cmath>

namespace lonta {

const QList<QuickPick>& quickPicks()
{
    // Category places in the default list: 0 Entertainment, 1 Music,
    // 2 Software, 3 Cloud & Storage, 4 AI, 5 Gaming, 7 Education, 9 Shopping.
    static const QList<QuickPick> picks{
        {QStringLiteral("Netflix"), QStringLiteral("netflix.com"), 0},
        {QStringLiteral("Spotify"), QStringLiteral("spotify.com"), 1},
        {QStringLiteral("YouTube Premium"), QStringLiteral("youtube.com"), 0},
        {QStringLiteral("Disney+"), QStringLiteral("disneyplus.com"), 0},
        {QStringLiteral("Amazon Prime"), QStringLiteral("amazon.com.tr"), 9},
        {QStringLiteral("HBO Max"), QStringLiteral("hbomax.com"), 0},
        {QStringLiteral("Apple Music"), QStringLiteral("music.apple.com"), 1},
        {QStringLiteral("iCloud+"), QStringLiteral("icloud.com"), 3},
        {QStringLiteral("Google One"), QStringLiteral("one.google.com"), 3},
        {QStringLiteral("ChatGPT Plus"), QStringLiteral("chatgpt.com"), 4},
        {QStringLiteral("Claude Pro"), QStringLiteral("claude.ai"), 4},
        {QStringLiteral("GitHub Copilot"), QStringLiteral("github.com"), 2},
        {QStringLiteral("Microsoft 365"), QStringLiteral("microsoft365.com"), 2},
        {QStringLiteral("Adobe Creative Cloud"), QStringLiteral("adobe.com"), 2},
        {QStringLiteral("Figma"), QStringLiteral("figma.com"), 2},
        {QStringLiteral("Notion"), QStringLiteral("notion.so"), 2},
        {QStringLiteral("Xbox Game Pass"), QStringLiteral("xbox.com"), 5},
        {QStringLiteral("PlayStation Plus"), QStringLiteral("playstation.com"), 5},
        {QStringLiteral("Exxen"), QStringLiteral("exxen.com"), 0},
        {QStringLiteral("Duolingo"), QStringLiteral("duolingo.com"), 7},
    };
    return picks;
}

QString quickPickCategory(
    const QuickPick& pick, const QStringList& documentCategories, const QString& current)
{
    const QString name = defaultCategories().value(pick.categoryIndex);
    return !name.isEmpty() && documentCategories.contains(name) ? name : current;
}

void keepNextDateInStep(Subscription& draft, bool nextPickedByHand, bool scheduleChanged)
{
    if (draft.status == QLatin1String("trial") && !draft.trialEndsAt.isEmpty())
        draft.nextBillingDate = draft.trialEndsAt;
    else if (!nextPickedByHand && scheduleChanged)
        draft.nextBillingDate = catchUpDate(draft.startDate, draft);
}

QString editorSaveError(const Subscription& draft)
{
    if (draft.name.trimmed().isEmpty())
        return QStringLiteral("subs.nameRequired");
    if (!std::isfinite(draft.price) || draft.price < 0)
        return QStringLiteral("subs.invalidAmount");
    if (draft.nextBillingDate.isEmpty())
        return QStringLiteral("subs.nextRequired");
    return {};
}

Subscription newEditorSubscription(const VaultDocument& document)
{
    const QString category
        = document.categories().isEmpty() ? defaultCategories().value(0) : document.categories().first();
    return newSubscription(document.settings().baseCurrency, category);
}

QStringList editorCurrencies(const Settings& settings)
{
    QStringList codes = builtInCurrencies();
    for (auto it = settings.rates.cbegin(); it != settings.rates.cend(); ++it) {
        if (!codes.contains(it.key()))
            codes.append(it.key());
    }
    return codes;
}

QList<int> reminderChoices()
{
    return {-1, 0, 1, 2, 3, 5, 7, 14};
}

} // namespace lonta
