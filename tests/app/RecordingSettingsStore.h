/*
 * Gives tests a settings store whose writes go both to a map, which answers reads with the latest
 * value, and to a list, which keeps repeated writes of one key as separate entries.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SettingsStore.h"

namespace tv {

// A settings store in memory that remembers every write in order.
class RecordingSettingsStore : public SettingsStore {
public:
    using Write = std::pair<std::string, int>;

    std::optional<long long> ReadInt(const std::string& key) const override {
        const auto found = m_values.find(key);
        // A missing key gives no value, so it stays distinct from a stored 0.
        if (found == m_values.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    void WriteInt(const std::string& key, int value) override {
        m_values[key] = value;
        m_writes.emplace_back(key, value);
    }

    const std::vector<Write>& Writes() const { return m_writes; }

private:
    std::map<std::string, int> m_values;
    std::vector<Write> m_writes;
};

}  // namespace tv
