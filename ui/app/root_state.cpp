#include "root_state.h"

#include "clock.h"
#include "early_subscriptions.h"
#include "freed_pages.h"
#include "native_bridge.h"
#include "page_table.h"
#include "security_report.h"
#include "translator.h"
#include "vault_store.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QTimer>

namespace lonta {

namespace {

constexpr auto kDesktopOnly = "desktop_only";
// How long after an unlock the heap's free pages are handed back.
constexpr int kSettledAfterOpeningMs = 1000;

} // namespace

GlobalShortcut globalShortcutFor(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return GlobalShortcut::None;
    // Ctrl+Alt is AltGr on Windows keyboards: that types a character.
    if (mods & Qt::AltModifier)
        return GlobalShortcut::None;
    switch (event.key()) {
    case Qt::Key_L:
        return GlobalShortcut::Lock;
    case Qt::Key_K:
        return GlobalShortcut::Search;
    default:
        return GlobalShortcut::None;
    }
}

int passwordLength(const QString& password)
{
    int count = 0;
    for (auto it = password.cbegin(); it != password.cend(); ++it) {
        if (it->isHighSurrogate() && it + 1 != password.cend() && (it + 1)->isLowSurrogate())
            ++it;
        ++count;
    }
    return count;
}

RootState::RootState(QObject* parent)
    : QObject(parent)
{
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this, [this] {
        if (!m_errorKey.isEmpty() || !m_failure.isEmpty())
            emit errorMessageChanged();
    });
}

RootState::~RootState() = default;

QString RootState::stateText() const
{
    switch (m_state) {
    case State::Loading:
        return QStringLiteral("loading");
    case State::Setup:
        return QStringLiteral("setup");
    case State::Locked:
        return QStringLiteral("locked");
    case State::Unlocked:
        return QStringLiteral("unlocked");
    }
    return {};
}

void RootState::setVault(VaultProvider* vault)
{
    if (vault == m_vault)
        return;
    if (m_vault)
        disconnect(m_vault, nullptr, this, nullptr);
    m_vault = vault;
    if (m_vault) {
        connect(m_vault, &VaultProvider::storeChanged, this, &RootState::onStoreChanged);
        connect(m_vault, &VaultProvider::lockedOut, this, &RootState::onLockedOut);
        connect(m_vault, &VaultProvider::searchRequested, this, [this] {
            if (m_state == State::Unlocked)
                setPaletteOpen(true);
        });
    }
    onStoreChanged();
    emit vaultChanged();
}

QString RootState::errorMessage() const
{
    if (!m_errorKey.isEmpty())
        return translate(m_errorKey);
    if (!m_failure.isEmpty()) {
        if (NativeBridge* bridge = NativeBridge::instance())
            return bridge->errorMessage(m_failure);
        return m_failure;
    }
    return {};
}

void RootState::setPaletteOpen(bool open)
{
    if (open && m_state != State::Unlocked)
        return;
    if (open == m_paletteOpen)
        return;
    m_paletteOpen = open;
    emit paletteOpenChanged();
}

QVariantList RootState::pages() const
{
    return pageTableForQml();
}

void RootState::start()
{
    m_prefs = readPrefs(prefsStorage());
    applyPrefs();
    emit prefsChanged();

    setState(State::Loading);
    NativeBridge* bridge = NativeBridge::instance();
    if (!bridge) {
        setState(State::Setup);
        return;
    }
    QPointer<RootState> self(this);
    bridge->status([self](const BridgeResult& result) {
        if (!self || self->m_state != State::Loading)
            return;
        const bool exists = result.ok && result.value.toObject().value(QLatin1String("exists")).toBool();
        self->setState(exists ? State::Locked : State::Setup);
    });
}

void RootState::submit(const QString& password, const QString& repeat)
{
    if (m_busy || (m_state != State::Setup && m_state != State::Locked))
        return;
    clearError();
    if (password.isEmpty())
        return;
    const bool setup = m_state == State::Setup;
    if (setup) {
        if (passwordLength(password) < kMinimumPasswordLength) {
            showLockText(QStringLiteral("lock.tooShort"));
            return;
        }
        if (password != repeat) {
            showLockText(QStringLiteral("lock.mismatch"));
            return;
        }
    }
    NativeBridge* bridge = NativeBridge::instance();
    if (!bridge) {
        fail(QLatin1String(kDesktopOnly));
        return;
    }
    const int request = ++m_requests;
    QPointer<RootState> self(this);
    if (setup) {
        // The new document speaks the language in effect now.
        const QString text = QString::fromUtf8(defaultDocument().toJson());
        bridge->create(password, text, [self, request, text](const BridgeResult& result) {
            if (!self || request != self->m_requests)
                return;
            if (result.ok)
                self->openText(text);
            else
                self->fail(result.error);
        });
    } else {
        // The first page shows the health of the vault: each slice of items
        // is looked at as it is read, and the report made from them once the
        // opening has answered, while the screens are filled. The rollover
        // of the charges that fell due and the dashboard's figures are
        // worked out from the subscriptions while the items are read.
        const QDateTime now = Clock::now();
        auto early = std::make_shared<EarlyAnalysis>(now);
        m_early = early;
        auto earlySubscriptions = std::make_shared<EarlySubscriptions>(now);
        m_earlySubscriptions = earlySubscriptions;
        bridge->unlockDocument(
            password,
            [self, request](const BridgeResult& result) {
                if (!self || request != self->m_requests)
                    return;
                if (result.ok)
                    self->openDocument(result); // opened on the worker
                else
                    self->fail(result.error);
            },
            OpeningHooks{
                .itemsRead = [early](const ItemList& items) { early->start(items); },
                .restRead
                = [earlySubscriptions](
                      const VaultDocument& withoutItems) { earlySubscriptions->start(withoutItems); },
                .itemsSliced
                = [early](const ItemList& items, qsizetype first) { early->sliced(items, first); },
                .subscriptionsSliced
                = [earlySubscriptions](const SubscriptionList& subscriptions,
                      qsizetype first) { earlySubscriptions->sliced(subscriptions, first); },
            });
    }
    // Busy once the call is on its way (its answer always comes later): the
    // unlocked screens that busy makes do not hold the derivation up.
    setBusy(true);
}

void RootState::clearError()
{
    if (m_errorKey.isEmpty() && m_failure.isEmpty())
        return;
    m_errorKey.clear();
    m_failure.clear();
    emit errorMessageChanged();
}

void RootState::storePrefs(const QString& theme, const QString& language, const QString& font)
{
    const Prefs next{theme, language, font};
    if (next != m_prefs) {
        m_prefs = next;
        applyPrefs();
        emit prefsChanged();
    }
    writePrefs(prefsStorage(), m_prefs);
}

bool RootState::inactivityRunning() const
{
    return m_session && m_session->inactivityRunning();
}

int RootState::inactivityIntervalMs() const
{
    return m_session ? m_session->inactivityIntervalMs() : 0;
}

bool RootState::eventFilter(QObject* watched, QEvent* event)
{
    if (m_state != State::Unlocked)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (m_session)
            m_session->touch();
        // Seen first at the window, before the focused field: taking it here
        // keeps the letter out of the field.
        const GlobalShortcut shortcut = globalShortcutFor(*static_cast<QKeyEvent*>(event));
        if (shortcut == GlobalShortcut::None)
            break;
        if (VaultStore* store = openStore()) {
            if (shortcut == GlobalShortcut::Lock)
                store->lock();
            else
                store->openSearch();
        }
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        if (m_session)
            m_session->touch();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RootState::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    // While unlocked, one filter for the whole application: input anywhere
    // in the window counts as activity, and the two shortcuts work inside
    // text fields too.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (state == State::Unlocked)
            app->installEventFilter(this);
        else
            app->removeEventFilter(this);
    }
    if (state != State::Unlocked)
        m_session.reset();
    emit stateChanged();
    if (state == State::Locked) {
        if (NativeBridge* bridge = NativeBridge::instance())
            bridge->readAhead();
    }
}

void RootState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void RootState::applyPrefs()
{
    // Theme and font are drawn by the Theme singleton, which AppRoot binds
    // to these properties; the language is one for the whole process.
    Translator::setLanguage(Translator::resolveLanguage(m_prefs.language));
}

void RootState::fail(const QString& failure)
{
    m_early.reset();
    m_earlySubscriptions.reset();
    m_errorKey.clear();
    // A failure without text still says something.
    m_failure = failure.isEmpty() ? QStringLiteral("unknown") : failure;
    setBusy(false);
    emit errorMessageChanged();
}

void RootState::showLockText(const QString& key)
{
    m_failure.clear();
    m_errorKey = key;
    emit errorMessageChanged();
}

void RootState::openText(const QString& text)
{
    finishOpening(m_vault ? m_vault->open(text) : QString::fromLatin1(kDesktopOnly));
}

void RootState::openDocument(const BridgeResult& result)
{
    QString error = QString::fromLatin1(kDesktopOnly);
    if (!result.document)
        error = result.error;
    else if (m_vault && m_vault->open(*result.document))
        error.clear();
    finishOpening(error);
}

void RootState::finishOpening(const QString& error)
{
    if (!error.isEmpty()) {
        // The vault opened natively and holds its key: lock it again before
        // the lock screen says "locked", then show why the text did not open.
        NativeBridge* bridge = NativeBridge::instance();
        if (!bridge) {
            fail(error);
            return;
        }
        QPointer<RootState> self(this);
        const int request = m_requests;
        bridge->lock([self, request, error](const BridgeResult&) {
            if (self && request == self->m_requests)
                self->fail(error);
        });
        return;
    }
    VaultStore* store = openStore();
    m_screenStore = store;
    connect(store, &VaultStore::navChanged, this, &RootState::pageChanged, Qt::UniqueConnection);
    // The first page shows the health of the vault: its analysis runs on
    // another core (the worker's, when it started there) while the screens
    // are filled, and the page takes it when it ends.
    SecurityAnalysis::of(store)->prepare(m_early.get());
    m_early.reset();
    // Before the session, which takes the rollover over.
    EarlySubscriptions::handTo(store, std::move(m_earlySubscriptions));
    TimerSource& timers
        = NativeBridge::instance() ? NativeBridge::instance()->timerSource() : TimerSource::current();
    m_session = std::make_unique<Session>(*store, timers);
    QQmlEngine::setObjectOwnership(m_session.get(), QQmlEngine::CppOwnership);
    emit storeChanged();
    emit pageChanged();
    clearError();
    // Unlocked before no longer busy: the unlocked screens, made while the
    // key was derived, are wanted throughout.
    setState(State::Unlocked);
    setBusy(false);
    followSettings();
    // Once the opening's work has settled (the readings of its slices, the
    // analysis, the rest of the first page), what it freed goes back.
    QTimer::singleShot(kSettledAfterOpeningMs, this, [] { handFreedPagesBack(); });
}

void RootState::onStoreChanged()
{
    VaultStore* store = openStore();
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::settingsChanged, this, &RootState::followSettings);
        if (m_state == State::Unlocked)
            followSettings();
    }
}

void RootState::onLockedOut()
{
    emit lockedOut();
    setPaletteOpen(false);
    if (m_state == State::Unlocked)
        setState(State::Locked);
    // The unlocked screens are on their way out; once they are gone, what the
    // script engine still holds of them (texts of the document, a typed
    // password) is released now rather than at some later collection.
    QMetaObject::invokeMethod(this, &RootState::releaseGarbage, Qt::QueuedConnection);
}

void RootState::releaseGarbage()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QQmlEngine* engine = qmlEngine(this))
        engine->collectGarbage();
    // The heap keeps what the document and the screens freed for the next
    // unlock: handing the free pages to the system returns the locked app to
    // about what it held before unlocking.
    handFreedPagesBack();
}

void RootState::followSettings()
{
    VaultStore* store = openStore();
    if (!store || m_state != State::Unlocked)
        return;
    const Settings& settings = store->data().settings();
    // Prefs are written when the vault opens and when one of the three
    // changes, not on every keystroke in some other field.
    const Prefs shown{settings.theme, settings.language, settings.font};
    if (m_followedStore != store || shown != m_followedPrefs) {
        m_followedStore = store;
        m_followedPrefs = shown;
        storePrefs(shown.theme, shown.language, shown.font);
    }
}

VaultStore* RootState::openStore() const
{
    // Not Vault.store: that one throws into QML while nothing is open.
    return m_vault ? m_vault->openStore() : nullptr;
}

} // namespace lonta
