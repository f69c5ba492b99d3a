#include "generator_history.h"
#include "generator_model.h"
#include "password_generator.h"
#include "strength.h"
#include "vault_store.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QSignalSpy>
#include <deque>
#include <gtest/gtest.h>

void qml_register_types_Lonta_Core();
void qml_register_types_Lonta_Vault();

namespace lonta {
namespace {

// A source that hands out a fixed script of numbers, then zeros.
struct ScriptedDraws {
    std::deque<std::uint32_t> values;
    int drawn = 0;
    RandomSource::Draw draw()
    {
        return [this] {
            ++drawn;
            if (values.empty())
                return std::uint32_t{0};
            const auto v = values.front();
            values.pop_front();
            return v;
        };
    }
};

struct BelowCase {
    std::uint32_t n;
    std::vector<std::uint32_t> draws;
    std::uint32_t expected;
    int drawsUsed;
};

TEST(RandomBelow, RejectsDrawsAtOrAboveTheLimit)
{
    const BelowCase cases[] = {
        // limit for 3 is 4294967295: the top value is thrown away.
        {3, {4294967295u, 7}, 1, 2},
        {3, {4294967294u}, 4294967294u % 3, 1},
        // limit for 10 is 4294967290: six values at the top are rejected.
        {10, {4294967290u, 4294967295u, 4294967289u}, 9, 3},
        {10, {12345}, 5, 1},
        // 2^31 + 1 leaves almost half of the range unusable.
        {2147483649u, {2147483649u, 2147483648u}, 2147483648u, 2},
        {2147483649u, {4294967295u, 3}, 3, 2},
        {256, {0xFFFFFFFFu}, 255, 1},
    };
    for (const BelowCase& c : cases) {
        ScriptedDraws script{{c.draws.begin(), c.draws.end()}};
        ScopedRandomSource scoped(script.draw());
        EXPECT_EQ(randomBelow(c.n), c.expected) << "n=" << c.n;
        EXPECT_EQ(script.drawn, c.drawsUsed) << "n=" << c.n;
    }
}

TEST(RandomBelow, SecureSourceStaysInRange)
{
    for (std::uint32_t n : {1u, 2u, 7u, 95u, 1000003u}) {
        for (int i = 0; i < 200; ++i)
            ASSERT_LT(randomBelow(n), n);
    }
}

TEST(CharacterSets, SizesWithAndWithoutLookAlikes)
{
    struct SetCase {
        QString (*set)(bool);
        int plain;
        int avoiding;
    };
    const SetCase cases[] = {{upperSet, 26, 24}, {lowerSet, 26, 25}, {digitSet, 10, 8}, {symbolSet, 25, 25}};
    for (const SetCase& c : cases) {
        EXPECT_EQ(c.set(false).size(), c.plain);
        EXPECT_EQ(c.set(true).size(), c.avoiding);
    }
}

struct OptionsCase {
    const char* name;
    GeneratorOptions options;
};

class GeneratedPassword : public testing::TestWithParam<OptionsCase> { };

TEST_P(GeneratedPassword, KeepsItsGuarantees)
{
    const GeneratorOptions& o = GetParam().options;
    const QString lookAlikes = QStringLiteral("O0Il1");
    struct Class {
        bool on;
        QString chars;
    };
    const Class classes[] = {{o.upper, upperSet(false)}, {o.lower, lowerSet(false)},
        {o.digits, digitSet(false)}, {o.symbols, symbolSet(false)}};
    QString allowed;
    for (const Class& c : classes) {
        if (c.on)
            allowed += c.chars;
    }

    for (int round = 0; round < 300; ++round) {
        const QString password = generatePassword(o);
        ASSERT_EQ(password.size(), o.length) << password.toStdString();
        for (const Class& c : classes) {
            if (!c.on)
                continue;
            const bool present = std::any_of(
                password.begin(), password.end(), [&](QChar ch) { return c.chars.contains(ch); });
            ASSERT_TRUE(present) << password.toStdString();
        }
        for (QChar ch : password) {
            ASSERT_TRUE(allowed.contains(ch)) << password.toStdString();
            if (o.avoidAmbiguous) {
                ASSERT_FALSE(lookAlikes.contains(ch)) << password.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, GeneratedPassword,
    testing::Values(OptionsCase{"Defaults", GeneratorOptions{}},
        OptionsCase{"ShortestAllClasses", GeneratorOptions{8, true, true, true, true, true}},
        OptionsCase{"LongestWithLookAlikes", GeneratorOptions{64, true, true, true, true, false}},
        OptionsCase{"DigitsOnly", GeneratorOptions{12, false, false, true, false, true}},
        OptionsCase{"SymbolsOnly", GeneratorOptions{8, false, false, false, true, true}},
        OptionsCase{"LettersOnly", GeneratorOptions{30, true, true, false, false, false}},
        OptionsCase{"UpperAndDigits", GeneratorOptions{9, true, false, true, false, true}}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

TEST(GeneratePassword, LookAlikesMayOccurWhenAllowed)
{
    // 2000 upper-case characters without O or I have a chance of (24/26)^2000.
    const GeneratorOptions upperOnly{40, true, false, false, false, false};
    bool seen = false;
    for (int round = 0; round < 50 && !seen; ++round) {
        const QString password = generatePassword(upperOnly);
        seen = password.contains(u'O') || password.contains(u'I');
    }
    EXPECT_TRUE(seen);
}

TEST(GeneratePassword, NoClassGivesNothing)
{
    EXPECT_TRUE(generatePassword(GeneratorOptions{20, false, false, false, false, true}).isEmpty());
}

TEST(GeneratePin, DigitsOfTheLength)
{
    for (int length = 4; length <= 12; ++length) {
        const QString pin = generatePin(length);
        ASSERT_EQ(pin.size(), length);
        for (QChar ch : pin)
            ASSERT_TRUE(ch >= u'0' && ch <= u'9') << pin.toStdString();
    }
}

TEST(GeneratePin, EachDigitIsOneDraw)
{
    ScriptedDraws script{{3, 10 + 4, 4294967289u}};
    ScopedRandomSource scoped(script.draw());
    EXPECT_EQ(generatePin(4), QStringLiteral("3490"));
    EXPECT_EQ(script.drawn, 4);
}

TEST(GeneratorHistoryRules, PushKeepsNewestFirstWithoutRepeats)
{
    struct Case {
        const char* name;
        QStringList pushes;
        QStringList expected;
    };
    const Case cases[] = {
        {"same value twice", {"A", "A"}, {"A"}},
        {"A then B then A", {"A", "B", "A"}, {"A", "B", "A"}},
        {"repeat after another", {"A", "B", "B"}, {"B", "A"}},
    };
    for (const Case& c : cases) {
        QStringList history;
        for (const QString& value : c.pushes)
            history = pushGeneratorHistory(history, value);
        EXPECT_EQ(history, c.expected) << c.name;
    }
}

TEST(GeneratorHistoryRules, KeepsTheTwentyNewest)
{
    QStringList history;
    for (int i = 1; i <= 21; ++i)
        history = pushGeneratorHistory(history, QString::number(i));
    ASSERT_EQ(history.size(), 20);
    EXPECT_EQ(history.first(), QStringLiteral("21"));
    EXPECT_EQ(history.last(), QStringLiteral("2"));
}

TEST(GeneratorHistoryRules, ClearEmptiesTheSessionList)
{
    GeneratorHistory* history = GeneratorHistory::instance();
    history->clear();
    QSignalSpy changed(history, &GeneratorHistory::entriesChanged);
    history->push(QStringLiteral("one"));
    history->push(QStringLiteral("one"));
    history->push(QStringLiteral("two"));
    EXPECT_EQ(history->entries(), (QStringList{"two", "one"}));
    EXPECT_EQ(changed.count(), 2);
    history->clear();
    EXPECT_TRUE(history->entries().isEmpty());
    EXPECT_EQ(changed.count(), 3);
}

TEST(GeneratorHistoryModel, APushIsOneRowAtTheTop)
{
    GeneratorHistory* history = GeneratorHistory::instance();
    history->clear();
    QAbstractItemModelTester tester(history, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(history, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(history, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(history, &QAbstractItemModel::modelReset);

    for (int i = 1; i <= kGeneratorHistoryLimit; ++i)
        history->push(QString::number(i));
    EXPECT_EQ(inserted.count(), kGeneratorHistoryLimit);
    EXPECT_EQ(history->count(), kGeneratorHistoryLimit);
    EXPECT_EQ(history->index(0).data(GeneratorHistory::ValueRole).toString(), "20");
    EXPECT_EQ(history->roleNames().value(GeneratorHistory::ValueRole), "value");

    // Full: the oldest goes at the bottom, the new one comes in at the top.
    history->push(QStringLiteral("21"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), kGeneratorHistoryLimit - 1);
    ASSERT_EQ(inserted.count(), kGeneratorHistoryLimit + 1);
    EXPECT_EQ(inserted.last().at(1).toInt(), 0);
    EXPECT_EQ(history->index(0).data(GeneratorHistory::ValueRole).toString(), "21");
    EXPECT_EQ(history->index(kGeneratorHistoryLimit - 1).data(GeneratorHistory::ValueRole).toString(), "2");
    EXPECT_EQ(reset.count(), 0);

    history->clear();
    EXPECT_EQ(history->count(), 0);
}

TEST(GeneratorHistoryRules, ClearedWhenTheVaultLocks)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_ui_vault";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv); // lives until the process ends
    }
    qml_register_types_Lonta_Core();
    qml_register_types_Lonta_Vault();
    QQmlEngine engine;
    auto* history
        = engine.singletonInstance<GeneratorHistory*>(qmlTypeId("Lonta.Vault", 1, 0, "GeneratorHistory"));
    ASSERT_EQ(history, GeneratorHistory::instance());
    history->push(QStringLiteral("secret"));
    auto* vault = engine.singletonInstance<VaultProvider*>(qmlTypeId("Lonta.Core", 1, 0, "Vault"));
    ASSERT_NE(vault, nullptr);
    emit vault->lockedOut();
    EXPECT_TRUE(history->entries().isEmpty());
}

TEST(GeneratorModelTest, RefusesToTurnOffTheLastClass)
{
    GeneratorModel model;
    model.setUpper(false);
    model.setLower(false);
    model.setDigits(false);
    EXPECT_TRUE(model.symbols());
    QSignalSpy options(&model, &GeneratorModel::optionsChanged);
    QSignalSpy value(&model, &GeneratorModel::valueChanged);
    model.setSymbols(false);
    EXPECT_TRUE(model.symbols());
    EXPECT_EQ(options.count(), 0);
    EXPECT_EQ(value.count(), 0);
    model.setDigits(true);
    model.setSymbols(false);
    EXPECT_FALSE(model.symbols());
    EXPECT_TRUE(model.digits());
}

TEST(GeneratorModelTest, EveryChangeMakesANewValue)
{
    GeneratorModel model;
    EXPECT_EQ(model.value().size(), 20);
    QSignalSpy value(&model, &GeneratorModel::valueChanged);
    model.setLength(32);
    EXPECT_EQ(model.value().size(), 32);
    model.setAvoidAmbiguous(false);
    model.setSymbols(false);
    model.regenerate();
    EXPECT_EQ(value.count(), 4);

    model.setMode(QStringLiteral("pin"));
    EXPECT_EQ(model.value().size(), 6);
    EXPECT_EQ(model.currentLength(), 6);
    EXPECT_EQ(model.minLength(), 4);
    EXPECT_EQ(model.maxLength(), 12);
    EXPECT_EQ(model.copyLabelKey(), QStringLiteral("gen.pin"));
    model.setCurrentLength(99);
    EXPECT_EQ(model.pinLength(), 12);
    EXPECT_EQ(model.value().size(), 12);
    EXPECT_EQ(model.length(), 32);

    model.setMode(QStringLiteral("password"));
    EXPECT_EQ(model.currentLength(), 32);
    EXPECT_EQ(model.copyLabelKey(), QStringLiteral("gen.password"));
    model.setCurrentLength(2);
    EXPECT_EQ(model.length(), 8);
}

TEST(GeneratorModelTest, ScoreFollowsTheValue)
{
    GeneratorModel model;
    for (int round = 0; round < 5; ++round) {
        const StrengthEstimate expected = estimateStrength(model.value());
        EXPECT_EQ(model.score(), expected.score);
        EXPECT_EQ(model.bits(), expected.bits);
        model.setMode(round % 2 ? QStringLiteral("password") : QStringLiteral("pin"));
    }
}

TEST(GeneratorModelTest, CopyRecordsOnceInTheSharedHistory)
{
    GeneratorHistory::instance()->clear();
    GeneratorModel model;
    model.recordCopy();
    model.recordCopy();
    const QString first = model.value();
    model.regenerate();
    model.recordCopy();
    EXPECT_EQ(GeneratorHistory::instance()->entries(), (QStringList{model.value(), first}));
    GeneratorHistory::instance()->clear();
}

TEST(GeneratorValueHtml, ColoursDigitsAndOthersAndEscapes)
{
    const QString html = generatorValueHtml(QStringLiteral("ab12&<şZ"), QColor(0, 0, 255), QColor(255, 0, 0));
    EXPECT_EQ(html,
        QStringLiteral("ab<span style=\"color:#0000ff\">12</span>"
                       "<span style=\"color:#ff0000\">&amp;&lt;ş</span>Z"));
}

} // namespace
} // namespace lonta
