#pragma once

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// Everything the user can set, plus the remembered window size. Immutable: a change is a new
// value made with copyWith and handed to AppState::updateSettings.
class AppSettings {
public:
    static inline const QString kDefaultVersion = QStringLiteral("1.0.0");
    static inline const QString kDefaultCreatedBy = QStringLiteral("Korvent.app");
    static constexpr int kMinLockTimeout = 0;
    static constexpr int kMaxLockTimeout = 60;
    static constexpr int kDefaultKeepDaily = 7;
    static constexpr int kDefaultKeepWeekly = 4;
    static constexpr int kDefaultKeepMonthly = 12;
    static constexpr int kMaxKeepCount = 1000;

    QString dataDirectory;
    bool isDarkTheme = false;
    int lockTimeoutMinutes = 15;
    bool isAppLockEnabled = true;
    std::optional<QString> lastSelectedDate;
    QString version = kDefaultVersion;
    QString createdBy = kDefaultCreatedBy;
    std::optional<QString> languageCode;
    std::optional<double> windowWidth;
    std::optional<double> windowHeight;
    // Pictures that entries link to on the web are fetched when an entry opens. Off unless the
    // person turns it on: every fetch tells the site the address, the time and the IP.
    bool loadRemotePictures = false;
    // Where the daily copies of the diary go; absent means a "backups" folder beside diary.db.
    std::optional<QString> backupFolder;
    // How many daily, weekly and monthly copies are kept (see BackupPolicy).
    int backupKeepDaily = kDefaultKeepDaily;
    int backupKeepWeekly = kDefaultKeepWeekly;
    int backupKeepMonthly = kDefaultKeepMonthly;
    // The calendar day ("yyyy-MM-dd") of the last daily copy that was written and checked.
    std::optional<QString> lastBackupDate;

    static AppSettings defaultSettings() { return AppSettings(); }

    // Left out (or nullopt) keeps the current value. languageCode alone tells "not given"
    // (outer nullopt) from "given as absent" (inner nullopt), which clears it.
    // lastSelectedDate and createdBy are always copied.
    // Every field defaults to "unchanged", so callers name only what they change.
    struct Changes {
        std::optional<QString> dataDirectory{};
        std::optional<bool> isDarkTheme{};
        std::optional<int> lockTimeoutMinutes{};
        std::optional<bool> isAppLockEnabled{};
        std::optional<QString> version{};
        std::optional<std::optional<QString>> languageCode{};
        std::optional<double> windowWidth{};
        std::optional<double> windowHeight{};
        std::optional<bool> loadRemotePictures{};
        // Given as absent, the backups go back to the default folder.
        std::optional<std::optional<QString>> backupFolder{};
        std::optional<int> backupKeepDaily{};
        std::optional<int> backupKeepWeekly{};
        std::optional<int> backupKeepMonthly{};
        std::optional<QString> lastBackupDate{};
    };
    AppSettings copyWith(const Changes &changes) const;

    // Every key, always, in declaration order; absent values as null.
    nlohmann::ordered_json toJson() const;
    // Throws FormatError for a missing or non-string dataDirectory and for any key whose value
    // has the wrong JSON type; never repairs a single field.
    // lockTimeoutMinutes is brought into 0..60 as read, whatever number is stored; the keep
    // counts into 0..kMaxKeepCount.
    static AppSettings fromJson(const nlohmann::ordered_json &object);
    // As fromJson, but a key of the wrong type takes its default instead of failing the whole
    // read: what the settings store uses, so one damaged value does not send the person back
    // to setup. Throws FormatError only when the value is not an object.
    static AppSettings fromJsonKeepingWhatReads(const nlohmann::ordered_json &object);

    // Compact JSON text as stored under "app_settings".
    QString toJsonText() const;

    bool operator==(const AppSettings &) const = default;
};
