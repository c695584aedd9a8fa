<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Backups</name>
    <message numerus="yes">
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+47"/>
        <source>A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.</source>
        <translation>
            <numerusform>A sound backup of the diary from %1 is there, with %n entry. Restoring it keeps the damaged file beside it.</numerusform>
            <numerusform>A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message numerus="yes">
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+10"/>
        <source>%n entries found</source>
        <translation>
            <numerusform>%n entry found</numerusform>
            <numerusform>%n entries found</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message numerus="yes">
        <location filename="../src/core/l10n/AppLocalizationsExport.cpp" line="+36"/>
        <source>Exported %n entries to %1.</source>
        <translation>
            <numerusform>Exported %n entry to %1.</numerusform>
            <numerusform>Exported %n entries to %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message numerus="yes">
        <location filename="../src/core/l10n/AppLocalizationsReview.cpp" line="+22"/>
        <source>%n words</source>
        <translation>
            <numerusform>%n word</numerusform>
            <numerusform>%n words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n characters</source>
        <translation>
            <numerusform>%n character</numerusform>
            <numerusform>%n characters</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>Current streak: %n days</source>
        <translation>
            <numerusform>Current streak: %n day</numerusform>
            <numerusform>Current streak: %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Longest streak: %n days</source>
        <translation>
            <numerusform>Longest streak: %n day</numerusform>
            <numerusform>Longest streak: %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+6"/>
        <source>%1: %n characters</source>
        <translation>
            <numerusform>%1: %n character</numerusform>
            <numerusform>%1: %n characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message numerus="yes">
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+125"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message numerus="yes">
        <location line="+176"/>
        <source>%n entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>
            <numerusform>%n entry could not be read. A copy of the damaged file was kept as %1.</numerusform>
            <numerusform>%n entries could not be read. A copy of the damaged file was kept as %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</source>
        <translation>
            <numerusform>%n entry could not be read: it may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</numerusform>
            <numerusform>%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</numerusform>
        </translation>
    </message>
</context>
</TS>
