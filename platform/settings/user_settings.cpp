/*
 * Reads and writes per-user values through one QSettings object kept behind a pointer. Readers and
 * writer build the key with the same helper, so a stored value is found again under the same
 * section and name.
 */
#include "platform/settings/user_settings.h"

#include <QSettings>
#include <QString>

namespace platform {

struct UserSettings::Impl {
    QSettings settings{QSettings::IniFormat, QSettings::UserScope, "Corvane", "Lumicraft"};
};

namespace {

// An empty section gives the bare key; "View" and "zoom" give "View/zoom".
QString settingsKey(const std::string& section, const std::string& key) {
    QString k = QString::fromStdString(key);
    return section.empty() ? k : QString::fromStdString(section) + "/" + k;
}

}  // namespace

UserSettings::UserSettings() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
UserSettings::~UserSettings() = default;

std::optional<int> UserSettings::readInt(const std::string& section, const std::string& key) const {
    QVariant v = impl_->settings.value(settingsKey(section, key));
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    int n = v.toString().trimmed().toInt(&ok, 10);  // decimal, as the desktop's profiles
    if (!ok) return std::nullopt;
    return n;
}

std::optional<std::string> UserSettings::readString(const std::string& section,
                                                    const std::string& key) const {
    QVariant v = impl_->settings.value(settingsKey(section, key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

bool UserSettings::writeString(const std::string& section, const std::string& key,
                               const std::string& text) {
    impl_->settings.setValue(settingsKey(section, key), QString::fromStdString(text));
    // setValue only changes the value in memory; sync writes the file now, so that status can tell
    // about a failed write.
    impl_->settings.sync();
    return impl_->settings.status() == QSettings::NoError;
}

}  // namespace platform
