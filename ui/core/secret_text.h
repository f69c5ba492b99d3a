#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>

namespace lonta {

// Overwrites memory with zeros in a way the optimiser may not drop, although
// the buffer is released right after.
void wipeBytes(void* data, std::size_t size);

// Each overwrites its buffer, spare capacity included, when it is the only
// holder of it; text shared with another holder is left to that holder.
void wipe(QString& text);
void wipe(QByteArray& bytes);
void wipe(std::string& text);

// Document text or a password that is overwritten with zeros when its last
// copy goes. Copies share one buffer, so handing it on makes no new copy of
// the secret.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(QString text);

    const QString& text() const;
    bool isNull() const { return !m_text; }

private:
    std::shared_ptr<QString> m_text;
};

// The UTF-8 form of text in a buffer that is wiped when it goes.
class Utf8Secret {
public:
    explicit Utf8Secret(const QString& text);
    ~Utf8Secret();
    Utf8Secret(const Utf8Secret&) = delete;
    Utf8Secret& operator=(const Utf8Secret&) = delete;

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace lonta
