#pragma once

#include "exchange/ImportTypes.h"

#include <QDateTime>
#include <QString>

// Reads another diary's files into entries, without writing anything: a folder (or zip) of
// Markdown and text files named by their day (this program's own export among them), a Day One
// JSON export (its zip or the unpacked folder) or a RedNotebook data folder. Which one a path
// is, is told from what it holds.
namespace ImportSources {

// Throws ImportError when the path cannot be read as any of them, or holds something that
// must not be imported (see ImportLimits, and the years kFirstYear to kLastYear). `now` is
// the creation time of entries whose source gives none.
Exchange::ImportSource read(const QString &path, const QDateTime &now,
                            const Exchange::ImportLimits &limits = {});

} // namespace ImportSources
