#pragma once

#include <QList>

#include <cstddef>
#include <iterator>

namespace zor::param {

class Param;

// The items of a typed list seen as T, without a copy: each item is cast on its own as it is read, so the view is
// right whatever the place of Param inside T. Only valid while the list is unchanged.
template <class T>
class ParamListItems
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(QList<Param*>::const_iterator it)
            : m_it(it)
        {}

        T* operator*() const { return static_cast<T*>(*m_it); }
        T* operator[](difference_type n) const { return static_cast<T*>(m_it[n]); }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--()
        {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        const_iterator& operator+=(difference_type n)
        {
            m_it += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_it -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_it - b.m_it; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_it != b.m_it; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_it < b.m_it; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.m_it > b.m_it; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.m_it <= b.m_it; }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.m_it >= b.m_it; }

    private:
        QList<Param*>::const_iterator m_it;
    };
    using iterator = const_iterator;

    explicit ParamListItems(const QList<Param*>& items)
        : m_items(&items)
    {}

    int size() const { return m_items->size(); }
    int count() const { return m_items->size(); }
    bool isEmpty() const { return m_items->isEmpty(); }
    bool empty() const { return m_items->isEmpty(); }
    T* at(int i) const { return static_cast<T*>(m_items->at(i)); }
    T* operator[](int i) const { return at(i); }
    T* value(int i) const { return i >= 0 && i < size() ? at(i) : nullptr; }
    T* first() const { return at(0); }
    T* last() const { return at(size() - 1); }
    // Positions and membership compare addresses as Param, so they hold for any item, T or not.
    int indexOf(const T* item) const { return m_items->indexOf(asParam(item)); }
    bool contains(const T* item) const { return m_items->contains(asParam(item)); }

    const_iterator begin() const { return const_iterator(m_items->constBegin()); }
    const_iterator end() const { return const_iterator(m_items->constEnd()); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    // A list of its own, for callers that keep the items while the list may change.
    QList<T*> toList() const
    {
        QList<T*> list;
        list.reserve(size());
        for (T* item : *this)
            list.append(item);
        return list;
    }
    operator QList<T*>() const { return toList(); }

    const QList<Param*>& params() const { return *m_items; }

private:
    static Param* asParam(const T* item) { return const_cast<Param*>(static_cast<const Param*>(item)); }

    const QList<Param*>* m_items;
};

} // namespace zor::param
