/*
 * Holds the texts of the editor and its images against a table of expected strings in English,
 * Japanese, Korean and Chinese. asks() pairs a name with a function that fetches that text for a
 * given language, and the test joins those names to the table's rows. The match is checked in both
 * directions, so a row without a function fails, and so does a function without a row. A new text
 * therefore needs an entry in asks() and a row spelt exactly the same.
 */
#include "widgets/editor/EditorTexts.h"
#include "l10n/AppLocalizations.h"
#include "platform/ImageLoader.h"
#include "widgets/editor/ImageTexts.h"

#include "ui/EditorTextsTable.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The editor's and the image views' texts in every language, held against the table of what
// they were before they moved to translation files.
namespace {

using Ask = std::function<QString(const QString &language)>;

// Built once, on the first call, and unchanged afterwards. The test relies on this, since it keeps
// a pointer to an element of the list across further calls.
const std::vector<std::pair<QString, Ask>> &asks() {
    static const std::vector<std::pair<QString, Ask>> list = [] {
        std::vector<std::pair<QString, Ask>> a;
        auto add = [&a](const QString &name, Ask ask) { a.emplace_back(name, std::move(ask)); };
// The field serves both as row name and as method: EDITOR(undo) adds an entry named "undo" that
// returns forLanguage(language).undo(). Only methods callable without arguments fit.
#define EDITOR(field)                                                                              \
    add(QStringLiteral(#field),                                                                    \
        [](const QString &language) { return EditorTexts::forLanguage(language).field(); })
        EDITOR(undo);
        EDITOR(redo);
        EDITOR(font);
        EDITOR(fontDefault);
        EDITOR(sansSerif);
        EDITOR(serif);
        EDITOR(monospace);
        EDITOR(size);
        EDITOR(sizeSmall);
        EDITOR(sizeNormal);
        EDITOR(sizeLarge);
        EDITOR(sizeHuge);
        EDITOR(bold);
        EDITOR(italic);
        EDITOR(underline);
        EDITOR(strike);
        EDITOR(inlineCode);
        EDITOR(subscript);
        EDITOR(superscript);
        EDITOR(textColor);
        EDITOR(backgroundColor);
        EDITOR(defaultColor);
        EDITOR(clearFormatting);
        EDITOR(insertImage);
        EDITOR(headingStyle);
        EDITOR(normalText);
        EDITOR(heading1);
        EDITOR(heading2);
        EDITOR(heading3);
        EDITOR(numberedList);
        EDITOR(bulletList);
        EDITOR(checklist);
        EDITOR(codeBlock);
        EDITOR(quote);
        EDITOR(indentMore);
        EDITOR(indentLess);
        EDITOR(link);
        EDITOR(linkPrompt);
        EDITOR(find);
        EDITOR(findPlaceholder);
        EDITOR(findPrevious);
        EDITOR(findNext);
        EDITOR(findClose);
        EDITOR(findNoMatches);
#undef EDITOR
        // This text takes numbers, so it can't go through the macro. The name spells out the
        // arguments, and the table row has to hold the text for just these two values.
        add(QStringLiteral("findCount(3, 12)"), [](const QString &language) {
            return EditorTexts::forLanguage(language).findCount(3, 12);
        });

        using ImageTexts::Id;
        const std::pair<const char *, Id> ids[] = {
            {"InsertImageTitle", Id::InsertImageTitle},
            {"ChooseFile", Id::ChooseFile},
            {"EnterLink", Id::EnterLink},
            {"CameraUnavailable", Id::CameraUnavailable},
            {"LinkHint", Id::LinkHint},
            {"InvalidLink", Id::InvalidLink},
            {"InsertButton", Id::InsertButton},
            {"ChooseImageTitle", Id::ChooseImageTitle},
            {"ImageFiles", Id::ImageFiles},
            {"FailedPrefix", Id::FailedPrefix},
            {"InvalidData", Id::InvalidData},
            {"NotAnImage", Id::NotAnImage},
            {"FileNotFound", Id::FileNotFound},
            {"FileUnreadable", Id::FileUnreadable},
            {"DownloadFailed", Id::DownloadFailed},
            {"TooLarge", Id::TooLarge},
            {"TimedOut", Id::TimedOut},
            {"RemoteNotice", Id::RemoteNotice},
            {"ShowRemote", Id::ShowRemote},
            {"OverLimit", Id::OverLimit},
        };
        // The init-capture copies the id into the function. A reference would dangle, because the
        // list outlives the local array, and before C++20 a structured binding can't be captured
        // by its plain name.
        for (const auto &[name, id] : ids) {
            add(QStringLiteral("image ") + QLatin1String(name), [id = id](const QString &language) {
                return ImageTexts::text(AppLocalizations::forLanguage(language), id);
            });
        }
        // These two are asked with a host name filled in, and "(host)" is added to their row
        // names, as in "image LoadFromHost(host)". The expected texts depend on the fixed host
        // passed below.
        const std::pair<const char *, Id> withHost[] = {{"LoadFromHost", Id::LoadFromHost},
                                                        {"RemoteCaption", Id::RemoteCaption}};
        for (const auto &[name, id] : withHost) {
            add(QStringLiteral("image ") + QLatin1String(name) + QStringLiteral("(host)"),
                [id = id](const QString &language) {
                    return ImageTexts::text(AppLocalizations::forLanguage(language), id,
                                            QStringLiteral("pictures.example.com"));
                });
        }

        using F = ImageLoader::Failure;
        // Some names occur among the image ids as well, such as TooLarge and TimedOut. The
        // prefixes keep them apart: "image TooLarge" and "failure TooLarge" are separate rows.
        const std::pair<const char *, F> failures[] = {
            {"None", F::None},
            {"InvalidDataUri", F::InvalidDataUri},
            {"NotAnImage", F::NotAnImage},
            {"FileNotFound", F::FileNotFound},
            {"FileUnreadable", F::FileUnreadable},
            {"NetworkError", F::NetworkError},
            {"HttpStatus", F::HttpStatus},
            {"TooLarge", F::TooLarge},
            {"TimedOut", F::TimedOut},
            {"RedirectRejected", F::RedirectRejected},
            {"OverBudget", F::OverBudget},
        };
        for (const auto &[name, failure] : failures) {
            add(QStringLiteral("failure ") + QLatin1String(name), [failure = failure](
                                                                      const QString &language) {
                // The same detail string goes in for each failure, so changing it means changing
                // the rows whose text shows it.
                return ImageTexts::failure(AppLocalizations::forLanguage(language), failure,
                                           QStringLiteral("https://pictures.example.com (404)"));
            });
        }
        return a;
    }();
    return list;
}

} // namespace

// Rows are looked up first and names left without one are reported at the end, which is what the
// covered set is collected for.
TEST(EditorTextsTest, everyText_inEveryLanguage_isAsBefore) {
    QSet<QString> covered;
    for (const EditorTextRow &row : kEditorTextsTable) {
        const QString name = QString::fromLatin1(row.name);
        covered.insert(name);
        const Ask *ask = nullptr;
        // The binding is a reference, so the address taken is that of the list's own element and
        // stays valid after the loop. There is no break, so if two entries shared a name, the
        // later one would be compared.
        for (const auto &[n, a] : asks()) {
            if (n == name)
                ask = &a;
        }
        // Stops the whole test on a row that has no function, since the pointer is dereferenced
        // next. The checks after it only record a failure, so one run lists every language that
        // differs in a row.
        ASSERT_NE(ask, nullptr) << row.name;
        const std::pair<const char *, const char16_t *> expected[] = {
            {"en", row.en}, {"ja", row.ja}, {"ko", row.ko}, {"zh", row.zh}};
        for (const auto &[language, text] : expected)
            EXPECT_EQ((*ask)(QString::fromLatin1(language)), QString::fromUtf16(text))
                << row.name << " in " << language;
    }
    // Catches the opposite gap: a text that is asked for but has no row would otherwise go
    // uncompared without notice.
    for (const auto &[name, ask] : asks())
        EXPECT_TRUE(covered.contains(name)) << name.toStdString() << " has no row";
}
