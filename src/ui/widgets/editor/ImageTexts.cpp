/*
 * Looks up the wording for the image chooser and for pictures that failed to load. Each identifier
 * is paired with its English source in one constant table, and text() hands that source to
 * AppLocalizations for the display language. The overload with a value fills a placeholder in the
 * result, and failure() builds a two-line message from the same lookups. Nothing is cached, so
 * each call uses the localisations it is given.
 */
#include "widgets/editor/ImageTexts.h"

#include "l10n/AppLocalizations.h"

#include <QtGlobal>
#include <array>

namespace ImageTexts {

namespace {

// Pairs an identifier with its English source, which is also the lookup key for the translation.
// QT_TRANSLATE_NOOP only marks the string for extraction; the translation happens in text().
struct Row {
    Id id;
    const char *source;
};

// The English texts, which the translation files translate in the "ImageTexts" context.
// clang-format off
constexpr std::array kRows = {
    Row{Id::InsertImageTitle, QT_TRANSLATE_NOOP("ImageTexts", "Insert Image")},
    Row{Id::ChooseFile, QT_TRANSLATE_NOOP("ImageTexts", "Choose File…")},
    Row{Id::EnterLink, QT_TRANSLATE_NOOP("ImageTexts", "Link")},
    Row{Id::CameraUnavailable, QT_TRANSLATE_NOOP("ImageTexts", "Camera (unavailable)")},
    Row{Id::LinkHint, QT_TRANSLATE_NOOP("ImageTexts", "https://…")},
    Row{Id::InvalidLink, QT_TRANSLATE_NOOP("ImageTexts", "Enter a link that starts with http:// or https://")},
    Row{Id::InsertButton, QT_TRANSLATE_NOOP("ImageTexts", "Insert")},
    Row{Id::ChooseImageTitle, QT_TRANSLATE_NOOP("ImageTexts", "Choose Image")},
    Row{Id::ImageFiles, QT_TRANSLATE_NOOP("ImageTexts", "Images")},
    Row{Id::FailedPrefix, QT_TRANSLATE_NOOP("ImageTexts", "The image could not be loaded.")},
    Row{Id::InvalidData, QT_TRANSLATE_NOOP("ImageTexts", "The embedded image data is damaged.")},
    Row{Id::NotAnImage, QT_TRANSLATE_NOOP("ImageTexts", "The data is not an image.")},
    Row{Id::FileNotFound, QT_TRANSLATE_NOOP("ImageTexts", "The image file was not found.")},
    Row{Id::FileUnreadable, QT_TRANSLATE_NOOP("ImageTexts", "The image file cannot be read.")},
    Row{Id::DownloadFailed, QT_TRANSLATE_NOOP("ImageTexts", "Download failed")},
    Row{Id::TooLarge, QT_TRANSLATE_NOOP("ImageTexts", "The image is larger than 20 MB.")},
    Row{Id::TimedOut, QT_TRANSLATE_NOOP("ImageTexts", "The download took too long")},
    Row{Id::RemoteNotice, QT_TRANSLATE_NOOP("ImageTexts", "Pictures from the web are not loaded, so no site learns that this entry was opened.")},
    Row{Id::LoadFromHost, QT_TRANSLATE_NOOP("ImageTexts", "Load pictures from %1")},
    Row{Id::ShowRemote, QT_TRANSLATE_NOOP("ImageTexts", "Show remote pictures")},
    Row{Id::RemoteCaption, QT_TRANSLATE_NOOP("ImageTexts", "Picture from %1")},
    Row{Id::OverLimit, QT_TRANSLATE_NOOP("ImageTexts", "Not shown: this entry's pictures would use more than 256 MB of memory.")},
};
// clang-format on

// A reason and its detail ("Download failed: https://host"): Chinese joins them with a
// full-width colon, as the program's other Chinese texts do.
QString joined(const AppLocalizations &l10n, Id id, const QString &detail) {
    // Both values go in with one arg() call, so a percent sequence in the detail, such as %20 in
    // an address, is not taken for a placeholder. The pattern is translated too, which lets a
    // language choose its own colon.
    return l10n.translate("ImageTexts", "%1: %2").arg(text(l10n, id), detail);
}

} // namespace

QString text(const AppLocalizations &l10n, Id id) {
    // Rows are matched by identifier and not by position, so their order need not follow the enum.
    for (const Row &row : kRows) {
        if (row.id == id)
            return l10n.translate("ImageTexts", row.source);
    }
    // An identifier without a row gives a null string.
    return {};
}

QString text(const AppLocalizations &l10n, Id id, const QString &value) {
    return text(l10n, id).arg(value);
}

QString failure(const AppLocalizations &l10n, ImageLoader::Failure failure, const QString &detail) {
    using F = ImageLoader::Failure;
    // Stays empty for a value that no case handles, so the result would then be the first line and
    // a bare line break.
    QString reason;
    switch (failure) {
    case F::None:
        return {};
    case F::InvalidDataUri:
        reason = text(l10n, Id::InvalidData);
        break;
    case F::NotAnImage:
        reason = text(l10n, Id::NotAnImage);
        break;
    case F::FileNotFound:
        reason = text(l10n, Id::FileNotFound);
        break;
    case F::FileUnreadable:
        reason = text(l10n, Id::FileUnreadable);
        break;
    // These three share one wording, so only the detail tells them apart.
    case F::NetworkError:
    case F::HttpStatus:
    case F::RedirectRejected:
        reason = joined(l10n, Id::DownloadFailed, detail);
        break;
    case F::TooLarge:
        reason = text(l10n, Id::TooLarge);
        break;
    case F::TimedOut:
        reason = joined(l10n, Id::TimedOut, detail);
        break;
    case F::OverBudget:
        reason = text(l10n, Id::OverLimit);
        break;
    }
    // With TooLarge the tooltip reads "The image could not be loaded." and, below it, "The image
    // is larger than 20 MB."
    return text(l10n, Id::FailedPrefix) + QLatin1Char('\n') + reason;
}

} // namespace ImageTexts
