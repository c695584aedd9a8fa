/*
 * Builds embed formats by writing object type, kind and value over a copied base format.
 */
#include "widgets/editor/EmbedFormat.h"

namespace EmbedFormat {

QTextCharFormat make(const QString &kind, const QString &valueJson, QTextCharFormat base) {
    base.setObjectType(kObjectType);
    base.setProperty(kKindProperty, kind);
    base.setProperty(kValueProperty, valueJson);
    return base;
}

} // namespace EmbedFormat
