// The translation files as translators hand them back: every message of every language
// translated, with the places for values the source has.

#include "l10n/LocaleResolution.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Message {
    QString context;
    QString source;
    bool numerus = false;
    bool unfinished = false;
    QStringList translations; // one, or one per plural form
};

std::vector<Message> readTs(const QString &path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            Message m{context, {}, xml.attributes().value(QLatin1String("numerus")) == u"yes", false, {}};
            while (!(xml.isEndElement() && xml.name() == u"message") && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"source") {
                    m.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    m.unfinished = xml.attributes().value(QLatin1String("type")) == u"unfinished";
                    if (!m.numerus)
                        m.translations << xml.readElementText();
                } else if (xml.name() == u"numerusform") {
                    m.translations << xml.readElementText();
                }
            }
            messages.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// "%1", "%2", "%n": the places a message's values go.
QSet<QString> places(const QString &text) {
    static const QRegularExpression place(QStringLiteral("%(\\d|n)"));
    QSet<QString> found;
    for (const auto &m : place.globalMatch(text))
        found.insert(m.captured());
    return found;
}

QString file(const QString &language) {
    return QStringLiteral(PENNORY_TRANSLATIONS_DIR "/pennory_") + language + QStringLiteral(".ts");
}

} // namespace

// A message left unfinished shows English in the middle of a Korean screen; a translation that
// drops "%1" shows the text without the file it is about.
TEST(TranslationFilesTest, everyLanguage_translatesEveryMessage_withTheSourcesPlaces) {
    const QStringList &languages = LocaleResolution::supportedLanguages();
    ASSERT_TRUE(languages.contains(QStringLiteral("en")));
    for (const QString &language : languages) {
        const std::vector<Message> messages = readTs(file(language));
        // English is the source language: its file holds its plural forms only.
        if (language == u"en") {
            EXPECT_FALSE(messages.empty());
        } else {
            EXPECT_GT(messages.size(), 250u) << language.toStdString();
        }
        for (const Message &m : messages) {
            const std::string where = language.toStdString() + " " + m.context.toStdString() +
                                      ": " + m.source.toStdString();
            EXPECT_FALSE(m.unfinished) << where;
            EXPECT_TRUE(language != u"en" || m.numerus) << where;
            ASSERT_FALSE(m.translations.isEmpty()) << where;
            for (const QString &t : m.translations) {
                EXPECT_FALSE(t.isEmpty()) << where;
                EXPECT_EQ(places(t), places(m.source)) << where << " -> " << t.toStdString();
            }
        }
    }
}
