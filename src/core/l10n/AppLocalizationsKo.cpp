/*
 * Supplies the Korean wording of the interface, one QString per call. Fixed texts are literals
 * that QStringLiteral lays out at compile time, so returning them needs no conversion at run time;
 * texts with values fill numbered markers through arg. The methods read no member and change
 * nothing, so they can be called in any order and the result depends on the arguments alone. Near
 * the end, the texts about damaged or foreign data also choose between sentences. Some texts quote
 * the wording of others, such as a sentence naming a settings section, and those have to change
 * together.
 */
#include "l10n/AppLocalizationsKo.h"

// The base class receives the language code for Korean here. None of the texts below consult it,
// so their wording stays Korean whatever the system locale is.
AppLocalizationsKo::AppLocalizationsKo() : AppLocalizations(QStringLiteral("ko")) {}

// One text per line, as a table: kept out of automatic formatting.
// clang-format off

// Shared by several screens

QString AppLocalizationsKo::appTitle() const { return QStringLiteral("일기"); }
QString AppLocalizationsKo::errorDialogTitle() const { return QStringLiteral("오류"); }
// The same word also means confirmation in confirmPasswordLabel and checking in
// errorVerifyingPasswordPrefix, so replacing it throughout the table would change three different
// senses.
QString AppLocalizationsKo::okButton() const { return QStringLiteral("확인"); }
QString AppLocalizationsKo::cancelButton() const { return QStringLiteral("취소"); }
QString AppLocalizationsKo::passwordLabel() const { return QStringLiteral("비밀번호"); }
// The minimum of 6 is part of the sentence, not a value passed in. Whoever changes the length that
// is enforced has to change this digit too, here and in the other languages.
QString AppLocalizationsKo::passwordTooShort() const { return QStringLiteral("비밀번호는 6자 이상이어야 합니다"); }
QString AppLocalizationsKo::passwordsDoNotMatch() const { return QStringLiteral("비밀번호가 일치하지 않습니다"); }
QString AppLocalizationsKo::securitySection() const { return QStringLiteral("보안"); }
QString AppLocalizationsKo::dataDirectoryLabel() const { return QStringLiteral("데이터 폴더"); }
QString AppLocalizationsKo::darkThemeTitle() const { return QStringLiteral("다크 테마"); }
QString AppLocalizationsKo::darkThemeSubtitle() const { return QStringLiteral("어두운 테마 사용"); }
// A noun phrase naming the feature. lockAppTooltip has the same letters but labels an action, so
// the two stay separate methods even though Korean does not tell them apart.
QString AppLocalizationsKo::appLockTitle() const { return QStringLiteral("앱 잠금"); }
QString AppLocalizationsKo::settingsTitle() const { return QStringLiteral("설정"); }
// Ends in a colon and a space so that the cause can be appended directly; without the space the
// two would run together. The other error prefixes in this table end the same way.
QString AppLocalizationsKo::errorSelectingDirectoryPrefix() const { return QStringLiteral("폴더 선택 오류: "); }
QString AppLocalizationsKo::lockTimeoutTitle() const { return QStringLiteral("잠금 시간"); }
// The bracket says that only locking by hand remains. lockTimeoutNeverShort leaves it out for
// places with little room.
QString AppLocalizationsKo::lockTimeoutNever() const { return QStringLiteral("안 함 (수동 잠금만)"); }
QString AppLocalizationsKo::lockTimeoutNeverShort() const { return QStringLiteral("안 함"); }
// The counter follows the digits without a space: 1 gives 1분 and 30 gives 30분. Zero is not special
// and gives 0분; choosing lockTimeoutNever instead is up to the caller.
QString AppLocalizationsKo::lockTimeoutMinutes(int minutes) const {
    // One form serves every count.
    return QStringLiteral("%1분").arg(minutes);
}
// Equal to the long form because the Korean counter is already a single syllable. Only the pair of
// "never" texts really differs in length.
QString AppLocalizationsKo::lockTimeoutMinutesShort(int minutes) const {
    return QStringLiteral("%1분").arg(minutes);
}
// Both ends of the range are plain text, not derived from a numeric limit, so a change to the
// selectable range must be repeated here and in lockTimeoutRangeEnd.
QString AppLocalizationsKo::lockTimeoutRangeStart() const { return QStringLiteral("0"); }
QString AppLocalizationsKo::lockTimeoutRangeEnd() const { return QStringLiteral("60"); }

// Password screen

QString AppLocalizationsKo::passwordScreenPrompt() const { return QStringLiteral("일기에 접근하려면 비밀번호를 입력하세요"); }
// Password hints end in the bare noun 입력, while the messages for an empty field use the full
// polite request 입력하세요. Keeping the two endings apart lets a hint read as a label and a message as
// an instruction.
QString AppLocalizationsKo::passwordScreenHint() const { return QStringLiteral("비밀번호 입력"); }
QString AppLocalizationsKo::unlockButton() const { return QStringLiteral("잠금 해제"); }
QString AppLocalizationsKo::passwordScreenEmptyPassword() const { return QStringLiteral("비밀번호를 입력하세요"); }
QString AppLocalizationsKo::incorrectPassword() const { return QStringLiteral("비밀번호가 올바르지 않습니다. 다시 시도하세요."); }
QString AppLocalizationsKo::errorVerifyingPasswordPrefix() const { return QStringLiteral("비밀번호 확인 오류: "); }

// Setup screen

QString AppLocalizationsKo::setupHeading() const { return QStringLiteral("일기 설정"); }
QString AppLocalizationsKo::setupIntroduction() const { return QStringLiteral("안전한 개인 일기를 설정해 보세요."); }
QString AppLocalizationsKo::setupPasswordHint() const { return QStringLiteral("안전한 비밀번호 입력"); }
QString AppLocalizationsKo::confirmPasswordLabel() const { return QStringLiteral("비밀번호 확인"); }
QString AppLocalizationsKo::setupConfirmPasswordHint() const { return QStringLiteral("비밀번호 다시 입력"); }
QString AppLocalizationsKo::dataStorageSection() const { return QStringLiteral("데이터 저장소"); }
QString AppLocalizationsKo::dataDirectoryHint() const { return QStringLiteral("일기 데이터를 저장할 위치를 선택하세요"); }
QString AppLocalizationsKo::browseButton() const { return QStringLiteral("찾아보기"); }
QString AppLocalizationsKo::preferencesSection() const { return QStringLiteral("환경설정"); }
QString AppLocalizationsKo::setupAppLockSubtitle() const { return QStringLiteral("비활성 상태 후 자동으로 잠급니다"); }
QString AppLocalizationsKo::completeSetupButton() const { return QStringLiteral("설정 완료"); }
// Same words as passwordScreenEmptyPassword, but a separate method for the setup screen: rewording
// one leaves the other as it was.
QString AppLocalizationsKo::setupEmptyPassword() const { return QStringLiteral("비밀번호를 입력하세요"); }
QString AppLocalizationsKo::setupEmptyConfirmation() const { return QStringLiteral("비밀번호 확인을 입력하세요"); }
QString AppLocalizationsKo::setupFailedPrefix() const { return QStringLiteral("설정 실패: "); }
QString AppLocalizationsKo::saveFailedPrefix() const { return QStringLiteral("항목을 저장하지 못했습니다: "); }

// Main screen

QString AppLocalizationsKo::searchResultsTitle() const { return QStringLiteral("검색 결과"); }
QString AppLocalizationsKo::closeSearchTooltip() const { return QStringLiteral("검색 닫기"); }
QString AppLocalizationsKo::searchEntriesTooltip() const { return QStringLiteral("항목 검색"); }
QString AppLocalizationsKo::editorTooltip() const { return QStringLiteral("편집기"); }
QString AppLocalizationsKo::jumpToTodayTooltip() const { return QStringLiteral("오늘로 이동"); }
QString AppLocalizationsKo::saveEntryTooltip() const { return QStringLiteral("저장"); }
QString AppLocalizationsKo::lockAppTooltip() const { return QStringLiteral("앱 잠금"); }
QString AppLocalizationsKo::entrySavedMessage() const { return QStringLiteral("저장되었습니다!"); }
QString AppLocalizationsKo::searchFieldHint() const { return QStringLiteral("항목 검색..."); }

// Settings screen

QString AppLocalizationsKo::backTooltip() const { return QStringLiteral("뒤로"); }
QString AppLocalizationsKo::supportBannerTitle() const { return QStringLiteral("Pennory 셰어웨어 후원"); }
QString AppLocalizationsKo::supportBannerText() const { return QStringLiteral("Pennory 개선을 위해 후원해 주세요. Polar에서 후원하기."); }
QString AppLocalizationsKo::supportLinkFailed() const { return QStringLiteral("후원 링크를 열 수 없습니다."); }
QString AppLocalizationsKo::changePasswordTitle() const { return QStringLiteral("비밀번호 변경"); }
QString AppLocalizationsKo::changePasswordSubtitle() const { return QStringLiteral("앱 비밀번호를 업데이트하세요"); }
QString AppLocalizationsKo::settingsAppLockSubtitle() const { return QStringLiteral("비활성 상태 후 앱 잠그기"); }
QString AppLocalizationsKo::remotePicturesTitle() const { return QStringLiteral("원격 이미지 불러오기"); }
// Tells the user that linked web pictures are fetched each time an entry is opened. The sentence
// stays true only while the pictures are not kept from one opening to the next.
QString AppLocalizationsKo::remotePicturesSubtitle() const { return QStringLiteral("항목을 열 때마다 연결된 웹 이미지를 가져옵니다"); }
QString AppLocalizationsKo::dataSection() const { return QStringLiteral("데이터"); }
QString AppLocalizationsKo::defaultLocation() const { return QStringLiteral("기본 위치"); }
QString AppLocalizationsKo::clearAllData() const { return QStringLiteral("모든 데이터 삭제"); }
QString AppLocalizationsKo::clearAllDataSubtitle() const { return QStringLiteral("모든 일기와 설정을 삭제합니다"); }
// Names what is lost, says that it cannot be undone and ends in a question, so the buttons shown
// with it have to work as answers to "continue?".
QString AppLocalizationsKo::clearAllDataWarning() const { return QStringLiteral("모든 일기와 설정이 영구적으로 삭제됩니다. 이 작업은 되돌릴 수 없습니다. 계속하시겠습니까?"); }
QString AppLocalizationsKo::allDataCleared() const { return QStringLiteral("모든 데이터가 삭제되었습니다"); }
QString AppLocalizationsKo::errorClearingDataPrefix() const { return QStringLiteral("데이터 삭제 오류: "); }
QString AppLocalizationsKo::appearanceSection() const { return QStringLiteral("모양"); }
QString AppLocalizationsKo::languageTitle() const { return QStringLiteral("언어"); }
QString AppLocalizationsKo::languageSubtitle() const { return QStringLiteral("앱 언어 선택"); }
QString AppLocalizationsKo::languageSystemDefault() const { return QStringLiteral("시스템 기본값"); }
// This name and the three after it are written in Korean, not each in its own language. A speaker
// of another language sees 영어, not English, while Korean is active.
QString AppLocalizationsKo::languageEnglish() const { return QStringLiteral("영어"); }
QString AppLocalizationsKo::languageKorean() const { return QStringLiteral("한국어"); }
QString AppLocalizationsKo::languageJapanese() const { return QStringLiteral("일본어"); }
QString AppLocalizationsKo::languageChinese() const { return QStringLiteral("중국어"); }
QString AppLocalizationsKo::newPasswordLabel() const { return QStringLiteral("새 비밀번호"); }
QString AppLocalizationsKo::newPasswordHint() const { return QStringLiteral("새 비밀번호 입력"); }
QString AppLocalizationsKo::confirmNewPasswordLabel() const { return QStringLiteral("새 비밀번호 확인"); }
QString AppLocalizationsKo::confirmNewPasswordHint() const { return QStringLiteral("새 비밀번호 확인 입력"); }
QString AppLocalizationsKo::changeButton() const { return QStringLiteral("변경"); }
QString AppLocalizationsKo::emptyNewPassword() const { return QStringLiteral("새 비밀번호를 입력하세요"); }
QString AppLocalizationsKo::passwordChanged() const { return QStringLiteral("비밀번호가 변경되었습니다"); }
QString AppLocalizationsKo::errorChangingPasswordPrefix() const { return QStringLiteral("비밀번호 변경 오류: "); }
QString AppLocalizationsKo::currentPasswordLabel() const { return QStringLiteral("현재 비밀번호"); }
QString AppLocalizationsKo::currentPasswordHint() const { return QStringLiteral("현재 비밀번호 입력"); }
QString AppLocalizationsKo::currentPasswordIncorrect() const { return QStringLiteral("현재 비밀번호가 올바르지 않습니다"); }
QString AppLocalizationsKo::emptyCurrentPassword() const { return QStringLiteral("현재 비밀번호를 입력하세요"); }
QString AppLocalizationsKo::rekeyOption() const { return QStringLiteral("모든 일기를 새 키로 다시 암호화"); }
// Korean puts the total before the part, so %2 stands ahead of %1 in the text. arg fills the
// lowest numbered marker first, wherever it stands: done 3 and total 10 give "10개 중 3개". Swapping
// the two arg calls would report 10 out of 3.
QString AppLocalizationsKo::rekeyProgress(int done, int total) const { return QStringLiteral("일기 다시 암호화 중: %2개 중 %1개").arg(done).arg(total); }
// The file name diary.db is written into the sentence, so it has to follow any change to the name
// that the storage code uses.
QString AppLocalizationsKo::folderNotADiary() const { return QStringLiteral("이 폴더의 diary.db는 Pennory 일기가 아닙니다. 다른 폴더를 선택하세요."); }

// About dialog and licence text

QString AppLocalizationsKo::aboutSection() const { return QStringLiteral("정보"); }
QString AppLocalizationsKo::releaseDateTitle() const { return QStringLiteral("출시일"); }
// The trailing space belongs to the text, because the date is meant to follow directly: with 2025
// after it the result reads "서기 2025".
QString AppLocalizationsKo::eraPrefix() const { return QStringLiteral("서기 "); }
QString AppLocalizationsKo::createdByTitle() const { return QStringLiteral("제작"); }
QString AppLocalizationsKo::licensesSection() const { return QStringLiteral("라이선스"); }
QString AppLocalizationsKo::licenseNotAvailable() const { return QStringLiteral("라이선스 정보를 불러올 수 없습니다."); }
QString AppLocalizationsKo::featuresHeading() const { return QStringLiteral("기능:"); }
// The bullet and its space are part of each feature line, so a caller that added its own bullets
// would show two.
QString AppLocalizationsKo::featureSecureEntries() const { return QStringLiteral("• 비밀번호 보호로 안전한 일기"); }
QString AppLocalizationsKo::featureRichText() const { return QStringLiteral("• 서식이 가능한 리치 텍스트 편집기"); }
QString AppLocalizationsKo::featureCalendar() const { return QStringLiteral("• 월간 달력으로 쉬운 탐색"); }
QString AppLocalizationsKo::featureSearch() const { return QStringLiteral("• 모든 항목 검색"); }
QString AppLocalizationsKo::featureAttachments() const { return QStringLiteral("• 파일 첨부 지원"); }
QString AppLocalizationsKo::featureThemes() const { return QStringLiteral("• 다크/라이트 테마 지원"); }
QString AppLocalizationsKo::featureAutoLock() const { return QStringLiteral("• 비활성 시 자동 잠금"); }
QString AppLocalizationsKo::featureCrossPlatform() const { return QStringLiteral("• 크로스 플랫폼 (Linux, Windows, macOS)"); }
// The particle 이 fits a name that ends in a consonant. A name ending in a vowel would need 가, so
// the particle has to be checked whenever the name changes.
QString AppLocalizationsKo::madeWithLove() const { return QStringLiteral("Korvent.App이 ❤️로 만들었습니다"); }
QString AppLocalizationsKo::closeButton() const { return QStringLiteral("닫기"); }
QString AppLocalizationsKo::thirdPartyHeading() const { return QStringLiteral("타사 소프트웨어"); }
// Points the reader to the licence section of the settings by its visible name. The words 설정 and
// 라이선스 must therefore match settingsTitle and licensesSection, or the reader looks for a heading
// that is not there.
QString AppLocalizationsKo::thirdPartyIntro() const { return QStringLiteral("Pennory는 다음 자유 소프트웨어를 사용합니다. 전체 고지는 설정의 라이선스 항목에 있습니다."); }
// A space separates each web address from the Korean particle after it. Without it the particle
// would look like part of the address, both to a reader and to code that detects links in plain
// text.
QString AppLocalizationsKo::thirdPartyQt() const { return QStringLiteral("Qt 6은 GNU 약소 일반 공중 사용 허가서(LGPL) 버전 3에 따라 시스템의 공유 라이브러리를 수정하지 않은 채로 사용합니다. 직접 빌드한 Qt로 바꿀 수 있습니다. 소스 코드는 배포판의 소스 패키지나 https://download.qt.io 에서 받을 수 있고, 라이선스 전문은 /usr/share/common-licenses/LGPL-3 또는 https://www.gnu.org/licenses/lgpl-3.0.html 에 있습니다."); }
QString AppLocalizationsKo::publicDomain() const { return QStringLiteral("퍼블릭 도메인"); }
QString AppLocalizationsKo::thirdPartyFonts() const { return QStringLiteral("글꼴: Noto CJK와 편집기가 사용하는 그 밖의 글꼴은 SIL Open Font License 1.1로 배포됩니다."); }
QString AppLocalizationsKo::aboutQtButton() const { return QStringLiteral("Qt 정보"); }

// Calendar

QString AppLocalizationsKo::selectYearTitle() const { return QStringLiteral("연도 선택"); }
QString AppLocalizationsKo::selectMonthTitle() const { return QStringLiteral("월 선택"); }
QString AppLocalizationsKo::previousYearTooltip() const { return QStringLiteral("이전 연도"); }
QString AppLocalizationsKo::nextYearTooltip() const { return QStringLiteral("다음 연도"); }
QString AppLocalizationsKo::previousMonthTooltip() const { return QStringLiteral("이전 달"); }
QString AppLocalizationsKo::nextMonthTooltip() const { return QStringLiteral("다음 달"); }

// Entry editor

QString AppLocalizationsKo::deleteEntryTooltip() const { return QStringLiteral("항목 삭제"); }
QString AppLocalizationsKo::titleLabel() const { return QStringLiteral("제목"); }
QString AppLocalizationsKo::titleHint() const { return QStringLiteral("일기 제목 입력"); }
QString AppLocalizationsKo::editorPlaceholder() const { return QStringLiteral("일기를 작성해 보세요..."); }
// Identical to deleteEntryTooltip, since the button and the dialog it names describe the same
// action; each can still be reworded alone.
QString AppLocalizationsKo::deleteEntryDialogTitle() const { return QStringLiteral("항목 삭제"); }
QString AppLocalizationsKo::deleteEntryConfirmation() const { return QStringLiteral("이 항목을 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다."); }
QString AppLocalizationsKo::deleteButton() const { return QStringLiteral("삭제"); }

// Image embeds

QString AppLocalizationsKo::resizeImageTitle() const { return QStringLiteral("이미지 크기 조절"); }
// Takes whole pixels and adds the unit itself: 640 gives "너비: 640px". A caller passes the bare
// number.
QString AppLocalizationsKo::imageWidth(int width) const {
    return QStringLiteral("너비: %1px").arg(width);
}
// The bracket marks the height as automatic, so the user reads it as a consequence of the width
// and not as a second setting. A height of 480 gives "높이: 480px (자동)".
QString AppLocalizationsKo::imageHeightAuto(int height) const {
    return QStringLiteral("높이: %1px (자동)").arg(height);
}
QString AppLocalizationsKo::resetButton() const { return QStringLiteral("초기화"); }
QString AppLocalizationsKo::applyButton() const { return QStringLiteral("적용"); }

// Entry list

QString AppLocalizationsKo::noEntriesFound() const { return QStringLiteral("항목이 없습니다"); }
QString AppLocalizationsKo::startWritingFirstEntry() const { return QStringLiteral("첫 번째 일기를 작성해 보세요!"); }
QString AppLocalizationsKo::noContent() const { return QStringLiteral("(내용 없음)"); }
QString AppLocalizationsKo::searching() const { return QStringLiteral("검색 중…"); }

// A store that cannot be used as it is

QString AppLocalizationsKo::preferencesUnreadable(const QString &file, const QString &reason) const {
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, a path that itself contains "%2" would have that part replaced by the reason.
    // The particle is written 을(를) because the right form depends on the last sound of a path
    // known only at run time.
    return QStringLiteral("설정 파일 %1을(를) 읽을 수 없습니다(%2). 아무것도 변경하지 않았습니다. 파일 권한을 확인한 뒤 다시 시작하세요.").arg(file, reason);
}
// Reports that the unreadable settings file was kept under another name. The text states this as
// done, so it is to be shown only after the file has really been kept.
QString AppLocalizationsKo::damagedPreferencesKept(const QString &keptFile) const {
    // The particle appears as (으)로 for the same reason as 을(를) above: its form depends on how the
    // inserted name ends.
    return QStringLiteral("설정 파일을 읽을 수 없어 %1(으)로 보관했습니다.").arg(keptFile);
}
// An empty keptFile means that there is no kept settings file to point to. The result is then only
// the first sentence, with no dangling reference to a nameless file.
QString AppLocalizationsKo::folderHoldsOtherDiary(const QString &keptFile) const {
    const QString text = QStringLiteral("이 폴더에는 다른 키로 잠긴 일기가 있습니다. 다른 폴더를 선택하세요.");
    // arg binds tighter than +, so it fills only the second sentence. That sentence begins with a
    // space, which separates it from the full stop before it.
    return keptFile.isEmpty() ? text : text + QStringLiteral(" 그 키는 보관한 설정 파일 %1에 있을 수 있습니다.").arg(keptFile);
}
// The sign of unreadable selects the message: negative means that some entries were lost but their
// number is not known, zero that all were read, and positive is the number lost. keptFile appears
// in all three and is not tested for being empty, so the caller must have a copy to name.
QString AppLocalizationsKo::diaryDamaged(int unreadable, const QString &keptFile) const {
    // Has to come before the counted text, which would otherwise show a negative number of entries
    // to the user.
    if (unreadable < 0)
        return QStringLiteral("일부 항목을 읽을 수 없습니다. 손상된 파일의 사본을 %1(으)로 보관했습니다.").arg(keptFile);
    // Zero gets a reassuring sentence of its own: the file was damaged, yet nothing is missing.
    // Falling through would announce that 0 entries could not be read.
    if (unreadable == 0)
        return QStringLiteral("일기 파일이 손상되었지만 모든 항목을 읽었습니다. 손상된 파일의 사본을 %1(으)로 보관했습니다.").arg(keptFile);
    // Each sentence has its own %1 and is filled before the two are joined. Joining first and then
    // calling arg(unreadable) would put the number in place of the file name as well. With 3 the
    // text opens "항목 3개를 읽을 수 없습니다."
    return QStringLiteral("항목 %1개를 읽을 수 없습니다.").arg(unreadable) +
           QStringLiteral(" 손상된 파일의 사본을 %1(으)로 보관했습니다.").arg(keptFile);
}
// Unlike diaryDamaged, this has no special values: 0 would produce a sentence about 0 entries, so
// it makes sense only for a positive count.
QString AppLocalizationsKo::entriesUnreadable(int count) const {
    return QStringLiteral("항목 %1개를 읽을 수 없습니다. Pennory 밖에서 변경되었을 수 있습니다. 파일에 그대로 보관되며, 해당 날짜는 빈 상태로 열립니다.").arg(count);
}
// Makes two promises: the unreadable entry stays in the file, and new text for that day is stored
// beside it. Storage code that overwrote the old entry would make this message false.
QString AppLocalizationsKo::dayUnreadable() const {
    return QStringLiteral("이 날짜의 항목을 읽을 수 없습니다. Pennory 밖에서 변경되었을 수 있습니다. 파일에 그대로 보관되며, 여기에 쓰는 내용은 그 옆에 따로 저장됩니다.");
}
// Title of the question asked when closing with an entry that could not be saved; closeUnsavedText
// explains it, and keepOpenButton and closeWithoutSavingButton are the two answers.
QString AppLocalizationsKo::closeUnsavedTitle() const {
    return QStringLiteral("항목이 저장되지 않았습니다");
}
// Limits the loss to what was written after the last save, so the user can weigh closing against
// staying.
QString AppLocalizationsKo::closeUnsavedText() const {
    return QStringLiteral("열려 있는 항목을 저장할 수 없습니다. 지금 Pennory를 닫으면 마지막 저장 이후에 쓴 내용이 사라집니다.");
}
// The answer that loses nothing. It names the outcome instead of saying "cancel", which could be
// read as cancelling the save.
QString AppLocalizationsKo::keepOpenButton() const {
    return QStringLiteral("계속 열어 두기");
}
// Repeats the consequence on the button itself, so that it is clear even to someone who skips the
// explanation.
QString AppLocalizationsKo::closeWithoutSavingButton() const {
    return QStringLiteral("저장하지 않고 닫기");
}
// clang-format on
