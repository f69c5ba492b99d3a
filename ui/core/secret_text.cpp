#include "secret_text.h"

#include "vault/crypto.h"

namespace lonta {

void wipeBytes(void* data, std::size_t size)
{
    // The cryptography library's own, as fast as clearing memory gets: a
    // decrypted document's megabytes are wiped while the first page is made.
    vault::wipe_bytes(data, size);
}

namespace {

// The whole allocation of a Qt array: what lies before its first element
// (after removals at the front) and after its last.
template <typename Array> void wipeAllocation(Array& array)
{
    // Literals and shared text have other holders (or none that may be written).
    auto& d = array.data_ptr();
    if (d.constAllocatedCapacity() == 0 || !array.isDetached())
        return;
    auto* first = d.data() - d.freeSpaceAtBegin();
    wipeBytes(first, static_cast<std::size_t>(d.constAllocatedCapacity()) * sizeof(*first));
}

} // namespace

void wipe(QString& text)
{
    wipeAllocation(text);
}

void wipe(QByteArray& bytes)
{
    wipeAllocation(bytes);
}

void wipe(std::string& text)
{
    wipeBytes(text.data(), text.capacity());
}

SecretText::SecretText(QString text)
    : m_text(new QString(std::move(text)), [](QString* held) {
        wipe(*held);
        delete held;
    })
{
}

const QString& SecretText::text() const
{
    static const QString empty;
    return m_text ? *m_text : empty;
}

Utf8Secret::Utf8Secret(const QString& text)
    : m_bytes(text.toUtf8())
{
}

Utf8Secret::~Utf8Secret()
{
    wipe(m_bytes);
}

} // namespace lonta
