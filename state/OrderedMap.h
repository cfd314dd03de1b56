#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

// A map from text keys to values that keeps its keys in the order they were first
// inserted. Assigning to an existing key keeps its place. Lookups of existing keys
// allocate nothing, so a slider step can read and write it freely.
template <class V>
class OrderedMap {
public:
    using Item = std::pair<QString, V>;

    // The value under `key`; a missing key is appended with a default value.
    V& operator[](const QString& key)
    {
        if (V* v = find(key))
            return *v;
        index_.insert(key, static_cast<int>(items_.size()));
        items_.emplace_back(key, V{});
        return items_.back().second;
    }

    // The value under `key`; throws std::runtime_error when there is none.
    V& at(const QString& key) { return const_cast<V&>(std::as_const(*this).at(key)); }
    const V& at(const QString& key) const
    {
        if (const V* v = find(key))
            return *v;
        throw std::runtime_error("no entry \"" + key.toStdString() + "\"");
    }

    V* find(const QString& key)
    {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &items_[static_cast<size_t>(*it)].second;
    }
    const V* find(const QString& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const QString& key) const { return index_.contains(key); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear()
    {
        items_.clear();
        index_.clear();
    }

    // The keys in insertion order.
    std::vector<QString> keys() const
    {
        std::vector<QString> out;
        out.reserve(items_.size());
        for (const Item& item : items_)
            out.push_back(item.first);
        return out;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }

private:
    std::vector<Item> items_;
    QHash<QString, int> index_;
};
