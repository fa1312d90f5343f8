#pragma once

#include <unordered_map>

namespace kiv {

/// The value that \a table holds under \a key, or \a defaultValue. The result is a reference, so
/// the default must live as long as the result is used.
template<typename K, typename V>
const V &value(const std::unordered_map<K, V> &table,
               const typename std::unordered_map<K, V>::key_type &key,
               const typename std::unordered_map<K, V>::mapped_type &defaultValue)
{
    const auto found = table.find(key);
    return found == table.end() ? defaultValue : found->second;
}

} // namespace kiv
