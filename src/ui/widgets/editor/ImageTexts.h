#pragma once

#include "platform/ImageLoader.h"

#include <QString>

class AppLocalizations;

// The texts of the image chooser and of a picture that failed to load, in the display language.
// They are the image views' own, so they are named here rather than in AppLocalizations; their
// translations are in the program's translation files like every other text.
namespace ImageTexts {

enum class Id {
    InsertImageTitle, // the chooser's title
    ChooseFile,
    EnterLink,
    CameraUnavailable,
    LinkHint,
    InvalidLink,
    InsertButton,
    ChooseImageTitle, // the file dialog's title
    ImageFiles,       // the file dialog's filter name
    FailedPrefix,     // first line of a failed picture's tooltip
    InvalidData,
    NotAnImage,
    FileNotFound,
    FileUnreadable,
    DownloadFailed, // + ": " + scheme://host (and status code)
    TooLarge,
    TimedOut, // + ": " + scheme://host
    // Remote pictures, held back until the person allows them.
    RemoteNotice,  // the bar above the text
    LoadFromHost,  // its button when one host is named: %1 is the host
    ShowRemote,    // its button for several hosts
    RemoteCaption, // the placeholder: %1 is the host
    OverLimit,     // the placeholder of a picture beyond the memory budget
};

// The text in the language of the localisations (English for any other).
QString text(const AppLocalizations &l10n, Id id);

// The text with %1 replaced by a value.
QString text(const AppLocalizations &l10n, Id id, const QString &value);

// The tooltip of a picture that could not be loaded: a first line, then the reason.
QString failure(const AppLocalizations &l10n, ImageLoader::Failure failure, const QString &detail);

} // namespace ImageTexts
