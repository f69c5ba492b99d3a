#pragma once

#include <QJSValue>
#include <QString>
#include <functional>

namespace lonta {

// Finds a catalogue text by key; answers `fallback` when the key is missing.
using TextLookup = std::function<QString(const QString& key, const QString& fallback)>;

// The display text for a failure of a native call. A failure is an ErrorCode
// ("wrong_password", "write_failed:Disk full") or any other text; a known code
// becomes its catalogue message with the trimmed detail appended, anything
// else is shown as it came, and an empty failure reads as "unknown".
QString errorMessage(const QString& failure, const TextLookup& lookup);

// The text of a failure value coming from QML: a string as it is, the message
// of an Error object, and an empty text for anything else.
QString failureText(const QJSValue& failure);

} // namespace lonta
