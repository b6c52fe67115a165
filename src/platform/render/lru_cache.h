#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace Kiln {

// A map holding at most `capacity` entries; inserting beyond that drops the least recently used.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : _capacity(capacity > 0 ? capacity : 1) {}

  // The cached value (now the most recently used), or nullptr.
  Value* Find(const Key& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    _entries.splice(_entries.begin(), _entries, it->second);
    return &it->second->second;
  }

  Value& Insert(Key key, Value value) {
    if (auto it = _index.find(key); it != _index.end()) {
      _entries.erase(it->second);
      _index.erase(it);
    }
    _entries.emplace_front(std::move(key), std::move(value));
    _index.emplace(_entries.front().first, _entries.begin());
    while (_entries.size() > _capacity) {
      _index.erase(_entries.back().first);
      _entries.pop_back();
    }
    return _entries.front().second;
  }

  std::size_t Size() const { return _entries.size(); }
  std::size_t Capacity() const { return _capacity; }
  void Clear() {
    _index.clear();
    _entries.clear();
  }

 private:
  using Entry = std::pair<Key, Value>;
  std::size_t _capacity;
  std::list<Entry> _entries;
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> _index;
};

}  // namespace Kiln
