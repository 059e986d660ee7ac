#pragma once
// The per-user settings of the program (the maker's key "Corvane", product "Lumicraft") as an INI
// file under the user's config folder ($XDG_CONFIG_HOME/Corvane/Lumicraft.ini).

#include <memory>
#include <optional>
#include <string>

namespace platform {

class UserSettings {
  public:
    UserSettings();
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The value of key in section (empty: the top level); nullopt when absent or not a number.
    std::optional<int> readInt(const std::string& section, const std::string& key) const;
    std::optional<std::string> readString(const std::string& section, const std::string& key) const;
    // Stores the text as the key's value, the file's other values kept; false when the file
    // could not be written.
    bool writeString(const std::string& section, const std::string& key, const std::string& text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
