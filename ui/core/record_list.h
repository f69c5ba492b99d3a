#pragma once

#include <QList>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace lonta {

// A list of records that share their storage with every copy, record by
// record as well as as a whole.
//
// It reads and changes like a QList of values, but each record lives once on
// the heap behind a shared pointer: copying the list, or detaching it to
// change one record, copies pointers instead of every record's texts, and a
// record is copied only when it is changed while another list still holds it.
// So one changed item of ten thousand costs one record and ten thousand
// pointers, and a list model can tell an untouched record by its address
// (sameRecord) without comparing it field by field.
//
// Iterating never copies: its iterators only read. A record is changed
// through operator[] (or first()) of a non-const list, which makes
// that one record the list's own first; read through a const list (or
// std::as_const) where nothing is changed, or every record read is copied.
template <typename T> class RecordList {
    using Ptr = std::shared_ptr<T>;
    using Storage = QList<Ptr>;

public:
    using value_type = T;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    class const_iterator;
    using iterator = const_iterator;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return **m_at; }
        const T* operator->() const { return m_at->get(); }
        const T& operator[](qsizetype n) const { return *m_at[n]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator& operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator& operator+=(qsizetype n)
        {
            m_at += n;
            return *this;
        }
        const_iterator& operator-=(qsizetype n)
        {
            m_at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, qsizetype n) { return it += n; }
        friend const_iterator operator+(qsizetype n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, qsizetype n) { return it -= n; }
        friend qsizetype operator-(const const_iterator& a, const const_iterator& b)
        {
            return a.m_at - b.m_at;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_at <=> b.m_at;
        }

    private:
        friend class RecordList;
        explicit const_iterator(typename Storage::const_iterator at)
            : m_at(at)
        {
        }
        typename Storage::const_iterator m_at{};
    };

    RecordList() = default;
    RecordList(std::initializer_list<T> records)
    {
        m_records.reserve(qsizetype(records.size()));
        for (const T& r : records)
            m_records.append(std::make_shared<T>(r));
    }
    template <typename InputIterator, typename = std::enable_if_t<!std::is_integral_v<InputIterator>>>
    RecordList(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            m_records.append(std::make_shared<T>(*first));
    }

    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }

    const T& at(qsizetype i) const { return *m_records.at(i); }
    const T& operator[](qsizetype i) const { return at(i); }
    T& operator[](qsizetype i) { return own(m_records[i]); }
    // The record at `i`, or a default one when there is none.
    T value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : T(); }
    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    T& first() { return (*this)[0]; }

    const_iterator begin() const { return const_iterator(m_records.cbegin()); }
    const_iterator end() const { return const_iterator(m_records.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // The position of the first record that `pred` accepts, or -1.
    template <typename Predicate> qsizetype indexWhere(Predicate pred) const
    {
        for (qsizetype i = 0; i < size(); ++i)
            if (pred(at(i)))
                return i;
        return -1;
    }

    void reserve(qsizetype n) { m_records.reserve(n); }
    void clear() { m_records.clear(); }
    void append(const T& r) { m_records.append(std::make_shared<T>(r)); }
    void append(T&& r) { m_records.append(std::make_shared<T>(std::move(r))); }
    void append(const RecordList& other) { m_records.append(other.m_records); }
    // Appends record `i` of `from`, shared rather than copied.
    void appendShared(const RecordList& from, qsizetype i) { m_records.append(from.m_records.at(i)); }
    void insert(qsizetype i, const T& r) { m_records.insert(i, std::make_shared<T>(r)); }
    void insert(qsizetype i, T&& r) { m_records.insert(i, std::make_shared<T>(std::move(r))); }
    void replace(qsizetype i, const T& r) { m_records.replace(i, std::make_shared<T>(r)); }
    void replace(qsizetype i, T&& r) { m_records.replace(i, std::make_shared<T>(std::move(r))); }
    void removeAt(qsizetype i) { m_records.removeAt(i); }
    void remove(qsizetype i, qsizetype n = 1) { m_records.remove(i, n); }
    // Puts the records in order, keeping equal ones as they stood; moves
    // records, never copies them.
    template <typename Less> void stableSort(Less less)
    {
        std::stable_sort(
            m_records.begin(), m_records.end(), [&](const Ptr& a, const Ptr& b) { return less(*a, *b); });
    }
    template <typename Predicate> qsizetype removeIf(Predicate pred)
    {
        return m_records.removeIf([&](const Ptr& r) { return pred(std::as_const(*r)); });
    }
    friend RecordList operator+(RecordList a, const RecordList& b)
    {
        a.append(b);
        return a;
    }

    // The same list: a copy of this one that neither has changed since.
    bool isSharedWith(const RecordList& other) const { return m_records.isSharedWith(other.m_records); }
    // Whether this list's record `i` is the very record `j` of `other` (so
    // certainly equal); false says nothing.
    bool sameRecord(qsizetype i, const RecordList& other, qsizetype j) const
    {
        return m_records.at(i) == other.m_records.at(j);
    }

    friend bool operator==(const RecordList& a, const RecordList& b)
    {
        if (a.isSharedWith(b))
            return true;
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!a.sameRecord(i, b, i) && !(a.at(i) == b.at(i)))
                return false;
        return true;
    }

private:
    // The record behind `p`, copied first when another list holds it too.
    // Only this list can add a holder of a record it holds alone, so a count
    // of one is certain; a count read as higher at worst copies needlessly.
    static T& own(Ptr& p)
    {
        if (p.use_count() > 1)
            p = std::make_shared<T>(std::as_const(*p));
        return *p;
    }

    Storage m_records;
};

} // namespace lonta
