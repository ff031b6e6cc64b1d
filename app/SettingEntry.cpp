/*
 * Turns the text typed for a setting into a checked number or a refusal to show the user. Read
 * trims the text, parses it with from_chars and then compares the number with the row's bounds.
 */
#include "app/SettingEntry.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace tv {

namespace {

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

SettingEntry Refuse(std::string refusal) { return SettingEntry{false, 0, std::move(refusal)}; }

std::string RangeRefusal(const SettingRow& row) {
    return "Please enter a whole number between " + std::to_string(row.minimum) + " and " +
           std::to_string(row.maximum) + ".";
}

}  // namespace

SettingEntry SettingEntry::Read(const SettingRow& row, std::string_view text) {
    const std::string_view digits = TrimSpaces(text);
    long long number = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // Stopping before the end means stray characters: "12a" stops at the a and "1.5" at the dot. A
    // leading plus is refused too, since from_chars accepts only a minus sign.
    if (digits.empty() || stop != end ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return Refuse("Please enter a whole number.");
    }
    // A number too long for any integer type is still a whole number, just out of range.
    if (error == std::errc::result_out_of_range || number < row.minimum || number > row.maximum) {
        return Refuse(RangeRefusal(row));
    }
    // The cast loses nothing, because the number now lies between two int bounds.
    return SettingEntry{true, static_cast<int>(number), {}};
}

}  // namespace tv
