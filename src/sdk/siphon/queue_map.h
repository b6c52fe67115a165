#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace KestrelSdk::Siphon {

// Records under unique text keys, in insertion order; insert, find and remove by key in
// constant time.
template <class Record>
class QueueMap {
 public:
  using Entry = std::pair<const std::string, Record>;

  QueueMap() = default;
  // The index points into the entries: copying would copy pointers into the other map.
  QueueMap(const QueueMap&) = delete;
  QueueMap& operator=(const QueueMap&) = delete;
  QueueMap(QueueMap&&) = default;
  QueueMap& operator=(QueueMap&&) = default;

  bool Contains(std::string_view key) const { return _index.contains(key); }
  size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

  // `key` must not be present.
  void Insert(std::string key, Record record) {
    _entries.emplace_back(std::move(key), std::move(record));
    auto last = std::prev(_entries.end());
    _index.emplace(std::string_view(last->first), last);
  }
  // A missing key is no error.
  void Remove(std::string_view key) {
    auto it = _index.find(key);
    if (it == _index.end()) return;
    auto entry = it->second;
    _index.erase(it);
    _entries.erase(entry);
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const Entry& entry : _entries) keys.push_back(entry.first);
    return keys;
  }
  std::vector<Record> Records() const {
    std::vector<Record> records;
    records.reserve(_entries.size());
    for (const Entry& entry : _entries) records.push_back(entry.second);
    return records;
  }

  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::list<Entry> _entries;
  std::unordered_map<std::string_view, typename std::list<Entry>::iterator> _index;
};

}  // namespace KestrelSdk::Siphon
