#pragma once

#include "platform_services.h"

#include <QByteArray>

class QMimeData;

namespace lonta::shell {

// The system clipboard, write and clear only. Copied text carries the
// platforms' "do not keep this" hints so clipboard history and clipboard
// managers skip it. Only a salted hash of the last text is kept, enough to
// tell whether the clipboard still holds it. A write that fails leaves that
// hash alone: the clipboard still holds the earlier text, which the clear
// already due must still remove.
class SystemClipboard : public ClipboardService {
public:
    SystemClipboard();

    std::optional<QString> writeText(const QString& text) override;
    void clear() override;

    // The text plus the sensitivity hints, as it goes on the clipboard.
    static QMimeData* sensitiveMimeData(const QString& text);

private:
    QByteArray fingerprint(const QString& text) const;

    QByteArray m_salt;
    QByteArray m_written; // fingerprint of the last text we put there, empty when none
};

} // namespace lonta::shell
