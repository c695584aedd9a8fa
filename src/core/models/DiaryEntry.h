#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Element type of DiaryEntry::attachments. Nothing creates, stores or reads one.
struct Attachment {
    friend bool operator==(const Attachment &, const Attachment &) = default;
};

// One day's entry, an immutable value: changes go through copyWith.
class DiaryEntry {
public:
    DiaryEntry() = default;
    DiaryEntry(std::optional<qint64> id, QDateTime date, QString title, QVariant content,
               QDateTime createdAt, QDateTime updatedAt);

    // From a database row (after deciphering): "id", "date", "title", "content",
    // "created_at", "updated_at". Throws FormatError for a wrong type or an unreadable date.
    static DiaryEntry fromMap(const QVariantMap &row);

    // A field left out, or given as std::nullopt, keeps its value; the id cannot be cleared.
    // Every field defaults to "unchanged", so callers name only what they change.
    struct Changes {
        std::optional<qint64> id{};
        std::optional<QString> title{};
        std::optional<QVariant> content{};
        std::optional<QDateTime> updatedAt{};
    };
    DiaryEntry copyWith(const Changes &changes) const;

    std::optional<qint64> id() const { return _id; }
    const QDateTime &date() const { return _date; }
    // The date's calendar day and instant, worked out once: lists of thousands of entries are
    // sorted, searched and matched by day, and local-time conversions are not free.
    const QDate &day() const { return _day; }
    qint64 dateMSecs() const { return _dateMSecs; }
    const QString &title() const { return _title; }
    // The rich-text document as JSON text in practice; may also be null or a decoded list.
    const QVariant &content() const { return _content; }
    // The content's text form ("" for null).
    QString contentText() const;
    const QDateTime &createdAt() const { return _createdAt; }
    const QDateTime &updatedAt() const { return _updatedAt; }
    const QList<Attachment> &attachments() const { return _attachments; }

    // Compares id, date, title, content and both time stamps (not attachments). Date-times are
    // equal when they name the same instant and are both local or both UTC.
    bool operator==(const DiaryEntry &other) const;
    bool operator!=(const DiaryEntry &other) const { return !(*this == other); }

    QString toString() const;

private:
    std::optional<qint64> _id;
    QDateTime _date;
    QDate _day;
    qint64 _dateMSecs = 0;
    QString _title;
    QVariant _content;
    QDateTime _createdAt;
    QDateTime _updatedAt;
    QList<Attachment> _attachments;
};

size_t qHash(const DiaryEntry &entry, size_t seed = 0) noexcept;
