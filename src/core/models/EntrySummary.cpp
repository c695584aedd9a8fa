/*
 * Boils an entry down to what lists and search read, filling one block that is const once stored,
 * so copies can share it. A default-made summary has no block, and date() must not be called on
 * it.
 */
#include "models/EntrySummary.h"

#include "content/DocumentText.h"

EntrySummary::EntrySummary(qint64 id, QDate day, QTime time, QString title, QString preview,
                           QByteArray searchText) {
    auto data = std::make_shared<Data>();
    data->id = id;
    data->day = day;
    data->msecsOfDay = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    // Must come before the move below, which empties title.
    data->searchTitle = DocumentText::searchableTitle(title);
    data->title = std::move(title);
    data->preview = std::move(preview);
    data->searchText = std::move(searchText);
    d = std::move(data);
}

EntrySummary EntrySummary::fromEntry(const DiaryEntry &entry) {
    DocumentText::Texts texts;
    const QVariant &content = entry.content();
    if (content.typeId() == QMetaType::QString)
        texts = DocumentText::fromContent(content.toString());
    else if (content.isValid() && !content.isNull())
        texts = DocumentText::fromContent(entry.contentText());
    // An entry without an id becomes row 0, and id() then reports 0.
    return EntrySummary(entry.id().value_or(0), entry.day(), entry.date().time(), entry.title(),
                        std::move(texts.preview), std::move(texts.search));
}

QDateTime EntrySummary::date() const {
    const QTime time = QTime::fromMSecsSinceStartOfDay(d->msecsOfDay);
    // If clocks jump from 00:00 to 01:00, a stored 00:30 comes out as 01:30.
    QDateTime local(d->day, time);
    // A time the clock skipped still names this day.
    return local.isValid() ? local : d->day.startOfDay().addMSecs(d->msecsOfDay);
}
