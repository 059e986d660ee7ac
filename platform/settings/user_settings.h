#pragma once
// The per-user settings of the program (the maker's key "Corvane", product "Lumicraft") as an INI
// file under the user's config folder ($XDG_CONFIG_HOME/Corvane/Lumicraft.ini), read only.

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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
