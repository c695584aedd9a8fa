<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>About</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+221"/>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Release Date</source>
        <translation>출시일</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AD </source>
        <translation>서기 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Created by</source>
        <translation>제작</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Licenses</source>
        <translation>라이선스</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>License information not available.</source>
        <translation>라이선스 정보를 불러올 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Features:</source>
        <translation>기능:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Secure diary entries with password protection</source>
        <translation>• 비밀번호 보호로 안전한 일기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Rich text editor with formatting support</source>
        <translation>• 서식이 가능한 리치 텍스트 편집기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Monthly calendar view for easy navigation</source>
        <translation>• 월간 달력으로 쉬운 탐색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Search through all your entries</source>
        <translation>• 모든 항목 검색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• File attachments support</source>
        <translation>• 파일 첨부 지원</translation>
    </message>
    <message>
        <location line="+134"/>
        <source>• Pictures in your entries</source>
        <translation>• 일기에 사진 넣기</translation>
    </message>
    <message>
        <location line="-133"/>
        <source>• Dark/Light theme support</source>
        <translation>• 다크/라이트 테마 지원</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Auto-lock after inactivity</source>
        <translation>• 비활성 시 자동 잠금</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>• Cross-platform (Linux, Windows, macOS)</source>
        <translation>• 크로스 플랫폼 (Linux, Windows, macOS)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Made with ❤️ by Korvent.App</source>
        <translation>Korvent.App이 ❤️로 만들었습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Third-party software</source>
        <translation>타사 소프트웨어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pennory is built on the following free software. The full notices are in the Licenses section of the settings.</source>
        <translation>Pennory는 다음 자유 소프트웨어를 사용합니다. 전체 고지는 설정의 라이선스 항목에 있습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Qt 6 is used under the GNU Lesser General Public License version 3, as the unmodified shared libraries of your system. You may replace them with your own build of Qt. Its source code is available from your distribution&apos;s source packages or from https://download.qt.io, and the licence text is in /usr/share/common-licenses/LGPL-3 or at https://www.gnu.org/licenses/lgpl-3.0.html.</source>
        <translation>Qt 6은 GNU 약소 일반 공중 사용 허가서(LGPL) 버전 3에 따라 시스템의 공유 라이브러리를 수정하지 않은 채로 사용합니다. 직접 빌드한 Qt로 바꿀 수 있습니다. 소스 코드는 배포판의 소스 패키지나 https://download.qt.io 에서 받을 수 있고, 라이선스 전문은 /usr/share/common-licenses/LGPL-3 또는 https://www.gnu.org/licenses/lgpl-3.0.html 에 있습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>public domain</source>
        <translation>퍼블릭 도메인</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fonts: Noto CJK and the other fonts the editor uses are licensed under the SIL Open Font License 1.1.</source>
        <translation>글꼴: Noto CJK와 편집기가 사용하는 그 밖의 글꼴은 SIL Open Font License 1.1로 배포됩니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About Qt</source>
        <translation>Qt 정보</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsAccessibility.cpp" line="+8"/>
        <source>Show password</source>
        <translation>비밀번호 표시</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide password</source>
        <translation>비밀번호 숨기기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear search</source>
        <translation>검색어 지우기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry text</source>
        <translation>일기 본문</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Days</source>
        <translation>날짜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>일기 목록</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>has an entry</source>
        <translation>일기 있음</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>today</source>
        <translation>오늘</translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+13"/>
        <source>Backups</source>
        <translation>백업</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Last backup: %1</source>
        <translation>마지막 백업: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No backup yet</source>
        <translation>아직 백업이 없습니다</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>After the first unlock of each day, Pennory writes a checked copy of the diary into the backup folder. It keeps the copies of the last %1 days, %2 weeks and %3 months. Each copy opens with the password the diary had when it was made.</source>
        <translation>Pennory는 매일 처음 잠금을 해제한 뒤 일기의 검사된 사본을 백업 폴더에 씁니다. 최근 %1일, %2주, %3개월의 사본을 보관합니다. 각 사본은 만들어질 때의 일기 비밀번호로 열립니다.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Backup folder</source>
        <translation>백업 폴더</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change…</source>
        <translation>변경…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use the default folder</source>
        <translation>기본 폴더 사용</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copies to keep</source>
        <translation>보관할 사본</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Daily</source>
        <translation>일별</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Weekly</source>
        <translation>주별</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monthly</source>
        <translation>월별</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Day</source>
        <translation>날짜</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entries</source>
        <translation>일기 수</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There are no backups in this folder yet.</source>
        <translation>이 폴더에는 아직 백업이 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reading the backups…</source>
        <translation>백업을 읽는 중…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unreadable</source>
        <translation>읽을 수 없음</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Back up now…</source>
        <translation>지금 백업…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose where to put the copy</source>
        <translation>사본을 둘 곳을 선택하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The diary was copied to %1</source>
        <translation>일기를 %1에 복사했습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore…</source>
        <translation>복원…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore this backup?</source>
        <translation>이 백업을 복원할까요?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary will be replaced by its copy of %1. The diary as it is now is first kept in the backup folder, so nothing is lost.</source>
        <translation>일기가 %1의 사본으로 바뀝니다. 지금의 일기는 먼저 백업 폴더에 보관되므로 잃는 것은 없습니다.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore</source>
        <translation>복원</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The backup of %1 was restored</source>
        <translation>%1의 백업을 복원했습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not back up the diary: %1</source>
        <translation>일기를 백업할 수 없습니다: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not restore the backup: %1</source>
        <translation>백업을 복원할 수 없습니다: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.</source>
        <translation>
            <numerusform>%1의 온전한 일기 백업이 있습니다(일기 %n개). 복원하면 손상된 파일은 옆에 보관됩니다.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Restore the backup</source>
        <translation>백업 복원</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The backup of %1 is now the diary. Enter the password it was made with to open it.</source>
        <translation>이제 %1의 백업이 일기입니다. 백업을 만들 때의 비밀번호를 입력해 여세요.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The copy of %1 was made under an earlier password. Type the password the diary had then to restore it; from then on that password opens the diary.</source>
        <translation>%1의 사본은 이전 비밀번호로 만들어졌습니다. 복원하려면 그때 일기의 비밀번호를 입력하세요. 이후에는 그 비밀번호로 일기가 열립니다.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The password of that copy</source>
        <translation>그 사본의 비밀번호</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1, %2 (before a restore)</source>
        <translation>%1 %2 (복원 전)</translation>
    </message>
</context>
<context>
    <name>Calendar</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Select Year</source>
        <translation>연도 선택</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select Month</source>
        <translation>월 선택</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous year</source>
        <translation>이전 연도</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next year</source>
        <translation>다음 연도</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous month</source>
        <translation>이전 달</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next month</source>
        <translation>다음 달</translation>
    </message>
    <message>
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+6"/>
        <source>Calendar view</source>
        <translation>달력 보기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Month</source>
        <translation>월</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2 weeks</source>
        <translation>2주</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Week</source>
        <translation>주</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+4"/>
        <source>Delete entry</source>
        <translation>항목 삭제</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Title</source>
        <translation>제목</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter diary entry title</source>
        <translation>일기 제목 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start writing your diary entry...</source>
        <translation>일기를 작성해 보세요...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Entry</source>
        <translation>항목 삭제</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Are you sure you want to delete this entry? This action cannot be undone.</source>
        <translation>이 항목을 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
</context>
<context>
    <name>EditorToolbar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+12"/>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font</source>
        <translation>글꼴</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sans Serif</source>
        <translation>산세리프</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serif</source>
        <translation>세리프</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Monospace</source>
        <translation>고정폭</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Font size</source>
        <translation>글꼴 크기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Small</source>
        <translation>작게</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal</source>
        <translation>보통</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Large</source>
        <translation>크게</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Huge</source>
        <translation>아주 크게</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bold</source>
        <translation>굵게</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Italic</source>
        <translation>기울임꼴</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Underline</source>
        <translation>밑줄</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Strikethrough</source>
        <translation>취소선</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inline code</source>
        <translation>인라인 코드</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subscript</source>
        <translation>아래 첨자</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Superscript</source>
        <translation>위 첨자</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text color</source>
        <translation>글자 색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Background color</source>
        <translation>배경색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default color</source>
        <translation>기본 색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Custom…</source>
        <translation>사용자 지정…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Black</source>
        <translation>검정</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Grey</source>
        <translation>회색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>빨강</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Orange</source>
        <translation>주황</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow</source>
        <translation>노랑</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Green</source>
        <translation>초록</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Teal</source>
        <translation>청록</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Blue</source>
        <translation>파랑</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>보라</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Pink</source>
        <translation>분홍</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Clear formatting</source>
        <translation>서식 지우기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert image</source>
        <translation>이미지 삽입</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading style</source>
        <translation>제목 스타일</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal text</source>
        <translation>일반 텍스트</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 1</source>
        <translation>제목 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 2</source>
        <translation>제목 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Heading 3</source>
        <translation>제목 3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Numbered list</source>
        <translation>번호 매기기 목록</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bullet list</source>
        <translation>글머리 기호 목록</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Checklist</source>
        <translation>체크리스트</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code block</source>
        <translation>코드 블록</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quote</source>
        <translation>인용</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Increase indent</source>
        <translation>들여쓰기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decrease indent</source>
        <translation>내어쓰기</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Find in document</source>
        <translation>문서에서 찾기</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+16"/>
        <source>No entries found</source>
        <translation>항목이 없습니다</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/ui/widgets/ViewTexts.cpp" line="+1"/>
        <source>%n entries found</source>
        <translation>
            <numerusform>일기 %n개를 찾았습니다</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+1"/>
        <source>Start writing your first diary entry!</source>
        <translation>첫 번째 일기를 작성해 보세요!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(no content)</source>
        <translation>(내용 없음)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Searching…</source>
        <translation>검색 중…</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <location line="-267"/>
        <source>AppLocalizations.delegate failed to load unsupported locale &quot;%1&quot;. This is likely an issue with the localizations generation tool. Please file an issue on GitHub with a reproducible sample app and the gen-l10n configuration that was used.</source>
        <translation>AppLocalizations.delegate가 지원되지 않는 로캘 &quot;%1&quot;을(를) 불러오지 못했습니다. 현지화 생성 도구의 문제일 수 있습니다. 재현 가능한 샘플 앱과 사용한 gen-l10n 설정을 첨부하여 GitHub에 문제를 등록해 주세요.</translation>
    </message>
    <message>
        <location filename="../src/core/models/AppSettings.cpp" line="+39"/>
        <source>Settings key &quot;%1&quot; must be true or false</source>
        <translation>설정 키 &quot;%1&quot;의 값은 true 또는 false여야 합니다</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+106"/>
        <source>Settings key &quot;%1&quot; must be a string</source>
        <translation>설정 키 &quot;%1&quot;의 값은 문자열이어야 합니다</translation>
    </message>
    <message>
        <location line="-97"/>
        <location line="+9"/>
        <source>Settings key &quot;%1&quot; must be a number</source>
        <translation>설정 키 &quot;%1&quot;의 값은 숫자여야 합니다</translation>
    </message>
    <message>
        <location line="+83"/>
        <location line="+30"/>
        <source>Settings must be a JSON object</source>
        <translation>설정은 JSON 객체여야 합니다</translation>
    </message>
    <message>
        <location filename="../src/core/models/DiaryEntry.cpp" line="+45"/>
        <source>Column &quot;%1&quot; is not a date-time text</source>
        <translation>열 &quot;%1&quot;이(가) 날짜/시간 텍스트가 아닙니다</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Invalid date-time in &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot;의 날짜/시간이 잘못되었습니다: %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Column &quot;id&quot; is not an integer</source>
        <translation>열 &quot;id&quot;가 정수가 아닙니다</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Column &quot;title&quot; is not a text</source>
        <translation>열 &quot;title&quot;이 텍스트가 아닙니다</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryLock.cpp" line="+45"/>
        <source>This diary is open in another Pennory window.</source>
        <translation>이 일기는 다른 Pennory 창에서 열려 있습니다.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The diary cannot be opened for writing: its folder does not allow changes.</source>
        <translation>일기를 쓰기용으로 열 수 없습니다: 폴더에서 변경이 허용되지 않습니다.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The diary cannot be opened: its lock file could not be made.</source>
        <translation>일기를 열 수 없습니다: 잠금 파일을 만들 수 없습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.cpp" line="+121"/>
        <source>The preferences file %1 is damaged (%2) and could not be moved aside</source>
        <translation>설정 파일 %1이(가) 손상되었으며(%2) 다른 곳으로 옮길 수 없습니다</translation>
    </message>
    <message>
        <location line="+21"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="+135"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="+330"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+246"/>
        <source>Cannot remove %1</source>
        <translation>%1을(를) 삭제할 수 없습니다</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Preference &quot;%1&quot; is not a string</source>
        <translation>설정 &quot;%1&quot;이(가) 문자열이 아닙니다</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Preference &quot;%1&quot; is not a bool</source>
        <translation>설정 &quot;%1&quot;이(가) 불리언 값이 아닙니다</translation>
    </message>
    <message>
        <location line="+33"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-70"/>
        <location line="+4"/>
        <location filename="../src/core/storage/DiaryStore.cpp" line="+109"/>
        <source>Cannot create the folder %1</source>
        <translation>폴더 %1을(를) 만들 수 없습니다</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+12"/>
        <location line="+3"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="+18"/>
        <location line="+14"/>
        <location line="+26"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-296"/>
        <location line="+14"/>
        <location line="+20"/>
        <source>Cannot write %1: %2</source>
        <translation>%1에 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>Cannot make %1 private to its owner</source>
        <translation>%1을(를) 소유자 전용으로 만들 수 없습니다</translation>
    </message>
    <message>
        <location filename="../src/core/platform/PreferencesStore.h" line="+26"/>
        <source>Cannot read the preferences file %1: %2</source>
        <translation>설정 파일 %1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLock.cpp" line="+33"/>
        <source>Could not open the diary: %1</source>
        <translation>일기를 열 수 없습니다: %1</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockPassword.cpp" line="+30"/>
        <location filename="../src/core/state/AppLockRekey.cpp" line="+46"/>
        <location filename="../src/core/state/AppState.cpp" line="+83"/>
        <location filename="../src/core/state/Backups.cpp" line="+24"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+75"/>
        <source>The diary is locked; unlock it first.</source>
        <translation>일기가 잠겨 있습니다. 먼저 잠금을 해제하세요.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>This folder holds a diary locked with another key; choose another folder.</source>
        <translation>이 폴더에는 다른 키로 잠긴 일기가 있습니다. 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="-32"/>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-32"/>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-2"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-67"/>
        <source>Cannot read %1: %2</source>
        <translation>%1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="+62"/>
        <source>The daily backup could not be written: %1</source>
        <translation>일일 백업을 저장할 수 없습니다: %1</translation>
    </message>
    <message>
        <location line="+43"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+29"/>
        <source>No folder was given.</source>
        <translation>폴더가 지정되지 않았습니다.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>A backup is being restored; wait until it ends.</source>
        <translation>백업을 복원하는 중입니다. 끝날 때까지 기다려 주세요.</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>The password does not open this backup.</source>
        <translation>이 비밀번호로는 이 백업을 열 수 없습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+40"/>
        <source>The diary was locked before the folder was read.</source>
        <translation>폴더를 읽기 전에 일기가 잠겼습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/state/Backups.cpp" line="-56"/>
        <location filename="../src/core/state/FolderSwitch.cpp" line="+31"/>
        <source>The open entry could not be saved.</source>
        <translation>열려 있는 항목을 저장할 수 없습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/state/EntryBook.cpp" line="+260"/>
        <source>The diary is locked: its key is not available, so nothing was written.</source>
        <translation>일기가 잠겨 있습니다: 키를 사용할 수 없어 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/storage/BackupFiles.cpp" line="-16"/>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="-137"/>
        <source>Cannot flush %1: %2</source>
        <translation>%1을(를) 디스크에 기록할 수 없습니다: %2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiarySalvage.cpp" line="+115"/>
        <source>A row that was read is gone from the file</source>
        <translation>읽은 행이 파일에서 사라졌습니다</translation>
    </message>
    <message>
        <location line="+35"/>
        <location line="+9"/>
        <source>Cannot make the copy %1: %2</source>
        <translation>사본 %1을(를) 만들 수 없습니다: %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Cannot make a copy of %1: too many copies kept</source>
        <translation>%1의 사본을 만들 수 없습니다: 보관된 사본이 너무 많습니다</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Cannot put the rebuilt diary in place of %1: %2</source>
        <translation>다시 만든 일기를 %1 대신 둘 수 없습니다: %2</translation>
    </message>
    <message>
        <location filename="../src/core/storage/Sqlite.cpp" line="+28"/>
        <source>Cannot open database %1: %2</source>
        <translation>데이터베이스 %1을(를) 열 수 없습니다: %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Database statement failed: %1</source>
        <translation>데이터베이스 명령이 실패했습니다: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cannot prepare statement</source>
        <translation>데이터베이스 명령을 준비할 수 없습니다</translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+7"/>
        <source>Cannot bind parameter %1</source>
        <translation>매개변수 %1을(를) 설정할 수 없습니다</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Database statement failed</source>
        <translation>데이터베이스 명령이 실패했습니다</translation>
    </message>
    <message>
        <location filename="../src/core/state/StoreFirst.cpp" line="+9"/>
        <source>The open entry could not be saved: %1</source>
        <translation>열려 있는 항목을 저장할 수 없습니다: %1</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/Base64.cpp" line="+110"/>
        <source>The text is not valid Base64.</source>
        <translation>텍스트가 올바른 Base64가 아닙니다.</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/DataEncryption.cpp" line="+22"/>
        <source>Invalid encrypted data format</source>
        <translation>암호화된 데이터 형식이 잘못되었습니다</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Failed to decrypt data: %1</source>
        <translation>데이터를 복호화하지 못했습니다: %1</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The random source failed to produce an IV.</source>
        <translation>난수 소스가 IV를 만들지 못했습니다.</translation>
    </message>
    <message>
        <location line="+9"/>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="+81"/>
        <location filename="../src/core/crypto/PasswordEncryption.cpp" line="+17"/>
        <source>SHA-256 failed.</source>
        <translation>SHA-256 계산에 실패했습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/MasterKeyManager.cpp" line="-57"/>
        <source>The password does not open the stored master key.</source>
        <translation>이 비밀번호로는 저장된 마스터 키를 열 수 없습니다.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The cryptography library could not be initialised.</source>
        <translation>암호화 라이브러리를 초기화할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Key derivation failed (not enough memory?).</source>
        <translation>키 유도에 실패했습니다(메모리가 부족할 수 있습니다).</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>SHA-256 is not available.</source>
        <translation>SHA-256을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>The stored master key opens to %1 bytes instead of %2.</source>
        <translation>저장된 마스터 키를 열면 %2바이트가 아니라 %1바이트입니다.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The stored master key is damaged or of an unknown form.</source>
        <translation>저장된 마스터 키가 손상되었거나 알 수 없는 형식입니다.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>The stored master key uses unsupported parameters (%1).</source>
        <translation>저장된 마스터 키가 지원되지 않는 매개변수를 사용합니다(%1).</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The stored password record is damaged.</source>
        <translation>저장된 비밀번호 기록이 손상되었습니다.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The stored password record asks for an unsupported cost (%1).</source>
        <translation>저장된 비밀번호 기록이 지원되지 않는 비용을 요구합니다(%1).</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>A master key must be %1 bytes.</source>
        <translation>마스터 키는 %1바이트여야 합니다.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Key derivation parameters out of bounds (m=%1, t=%2).</source>
        <translation>키 유도 매개변수가 범위를 벗어났습니다(m=%1, t=%2).</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>No wrapped master key was given.</source>
        <translation>래핑된 마스터 키가 지정되지 않았습니다.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The password could not be hashed (not enough memory?).</source>
        <translation>비밀번호를 해시할 수 없습니다(메모리가 부족할 수 있습니다).</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/RowTag.cpp" line="+21"/>
        <source>HMAC is not available.</source>
        <translation>HMAC를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>HKDF is not available.</source>
        <translation>HKDF를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The row tag key could not be derived.</source>
        <translation>행 태그 키를 유도할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A row tag key must be %1 bytes.</source>
        <translation>행 태그 키는 %1바이트여야 합니다.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The row tag could not be set up.</source>
        <translation>행 태그를 준비할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The row tag could not be computed.</source>
        <translation>행 태그를 계산할 수 없습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/crypto/TextCipher.cpp" line="+16"/>
        <source>Input data length must be a multiple of cipher&apos;s block size</source>
        <translation>입력 데이터 길이는 암호 블록 크기의 배수여야 합니다</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Invalid or corrupted pad block</source>
        <translation>패딩 블록이 잘못되었거나 손상되었습니다</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Cipher key must be 16, 24 or 32 bytes, not %1.</source>
        <translation>암호 키는 %1바이트가 아니라 16, 24, 32바이트 중 하나여야 합니다.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The AES-CTR cipher is not available.</source>
        <translation>AES-CTR 암호를 사용할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cipher IV must be 16 bytes, not %1.</source>
        <translation>암호 IV는 %1바이트가 아니라 16바이트여야 합니다.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher could not be initialised.</source>
        <translation>암호를 초기화할 수 없습니다.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The cipher failed.</source>
        <translation>암호 처리에 실패했습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppLockKeys.cpp" line="+109"/>
        <source>The key of the open diary could not be read.</source>
        <translation>열린 일기의 키를 읽을 수 없습니다.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>This folder holds no diary (diary.db).</source>
        <translation>이 폴더에는 일기(diary.db)가 없습니다.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This diary.db does not carry its key: it opens only together with the preferences file it was set up with, copied to %1.</source>
        <translation>이 diary.db에는 키가 들어 있지 않습니다. 설정할 때 쓴 설정 파일을 %1(으)로 복사해야만 열 수 있습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/storage/DiaryBackup.cpp" line="-42"/>
        <source>The backup %1 did not pass its check: it is damaged or is not a copy of this diary.</source>
        <translation>백업 %1이(가) 검사를 통과하지 못했습니다: 손상되었거나 이 일기의 사본이 아닙니다.</translation>
    </message>
    <message>
        <location filename="../src/core/state/AppState.cpp" line="+2"/>
        <source>The diary is changing places; wait until that has ended.</source>
        <translation>일기의 위치를 바꾸는 중입니다. 끝날 때까지 기다려 주세요.</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>The password did not open the chosen folder&apos;s diary.</source>
        <translation>이 비밀번호로는 선택한 폴더의 일기를 열 수 없습니다.</translation>
    </message>
    <message>
        <location filename="../src/core/exchange/DiaryExport.cpp" line="+29"/>
        <location filename="../src/core/exchange/HtmlExport.cpp" line="+369"/>
        <location line="+56"/>
        <location line="+8"/>
        <location line="+15"/>
        <location filename="../src/ui/exchange/PdfExport.cpp" line="+77"/>
        <source>Could not write %1: %2</source>
        <translation>%1에 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 is there already and is not an empty folder; choose a new or empty folder.</source>
        <translation>%1이(가) 이미 있고 빈 폴더가 아닙니다. 새 폴더나 빈 폴더를 고르세요.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The folder %1 does not exist.</source>
        <translation>%1 폴더가 없습니다.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsExport.cpp" line="+7"/>
        <source>Diary</source>
        <translation>일기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contents</source>
        <translation>목차</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Export…</source>
        <translation>내보내기…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write the diary out as Markdown, HTML or PDF</source>
        <translation>일기를 Markdown, HTML 또는 PDF로 내보냅니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export the diary</source>
        <translation>일기 내보내기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Format</source>
        <translation>형식</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Markdown (a folder of files)</source>
        <translation>Markdown (파일 폴더)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HTML (one file)</source>
        <translation>HTML (파일 하나)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PDF (one file)</source>
        <translation>PDF (파일 하나)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The whole diary</source>
        <translation>일기 전체</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only these days</source>
        <translation>이 기간만</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>From</source>
        <translation>시작</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Until</source>
        <translation>끝</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New folder</source>
        <translation>새 폴더</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose…</source>
        <translation>선택…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The exported files are not encrypted: anyone who can open them can read your diary. Keep them somewhere only you can reach. To go on, enter your password again.</source>
        <translation>내보낸 파일은 암호화되지 않습니다. 파일을 열 수 있는 사람은 누구나 일기를 읽을 수 있습니다. 나만 접근할 수 있는 곳에 보관하세요. 계속하려면 비밀번호를 다시 입력하세요.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exporting… %1 of %2</source>
        <translation>내보내는 중… %2개 중 %1개</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>Exported %n entries to %1.</source>
        <translation>
            <numerusform>일기 %n개를 %1(으)로 내보냈습니다.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The export was stopped; nothing was written.</source>
        <translation>내보내기를 중단했습니다. 아무것도 쓰지 않았습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export failed: </source>
        <translation>내보내기 실패: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password does not open the diary.</source>
        <translation>이 비밀번호로는 일기를 열 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password: </source>
        <translation>비밀번호: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>There is no terminal to ask for the password on; give it on standard input with --password-stdin.</source>
        <translation>비밀번호를 물어볼 터미널이 없습니다. --password-stdin 으로 표준 입력에서 비밀번호를 주세요.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unknown format &quot;%1&quot;: choose markdown, html or pdf.</source>
        <translation>알 수 없는 형식 &quot;%1&quot;: markdown, html, pdf 중에서 고르세요.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is not a day: write it as YYYY-MM-DD.</source>
        <translation>&quot;%1&quot;은(는) 날짜가 아닙니다. YYYY-MM-DD 형식으로 쓰세요.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Say where to write the export with --to DIR.</source>
        <translation>--to DIR 로 내보낼 위치를 지정하세요.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The first day comes after the last.</source>
        <translation>시작 날짜가 끝 날짜보다 늦습니다.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation>예상하지 못한 인수 &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="+1"/>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous match</source>
        <translation>이전 항목</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next match</source>
        <translation>다음 항목</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No matches</source>
        <translation>일치 항목 없음</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>ImageEmbeds</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+252"/>
        <source>Resize Image</source>
        <translation>이미지 크기 조절</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Width: %1px</source>
        <translation>너비: %1px</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Height: %1px (auto)</source>
        <translation>높이: %1px (자동)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
</context>
<context>
    <name>ImageTexts</name>
    <message>
        <location filename="../src/ui/widgets/editor/ImageTexts.cpp" line="+20"/>
        <source>Insert Image</source>
        <translation>이미지 삽입</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose File…</source>
        <translation>파일 선택…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link</source>
        <translation>링크</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera (unavailable)</source>
        <translation>카메라 (사용할 수 없음)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a link that starts with http:// or https://</source>
        <translation>http:// 또는 https://로 시작하는 링크를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Insert</source>
        <translation>삽입</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose Image</source>
        <translation>이미지 선택</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images</source>
        <translation>이미지</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image could not be loaded.</source>
        <translation>이미지를 불러올 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The embedded image data is damaged.</source>
        <translation>포함된 이미지 데이터가 손상되었습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The data is not an image.</source>
        <translation>이미지 데이터가 아닙니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file was not found.</source>
        <translation>이미지 파일을 찾을 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image file cannot be read.</source>
        <translation>이미지 파일을 읽을 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Download failed</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The image is larger than 20 MB.</source>
        <translation>이미지가 20MB를 초과합니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The download took too long</source>
        <translation>다운로드 시간이 초과되었습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pictures from the web are not loaded, so no site learns that this entry was opened.</source>
        <translation>웹 이미지를 불러오지 않았으므로 이 항목을 연 사실이 사이트에 전달되지 않습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load pictures from %1</source>
        <translation>%1의 이미지 불러오기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show remote pictures</source>
        <translation>원격 이미지 표시</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture from %1</source>
        <translation>%1의 이미지</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Not shown: this entry&apos;s pictures would use more than 256 MB of memory.</source>
        <translation>표시하지 않음: 이 항목의 이미지가 256MB 메모리를 초과합니다.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>LinkDialog</name>
    <message>
        <location filename="../src/ui/widgets/editor/EditorTexts.cpp" line="-11"/>
        <source>Link</source>
        <translation>링크</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Address (leave empty to remove the link):</source>
        <translation>주소 (비워 두면 링크 제거):</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="-113"/>
        <source>Could not save the entry: </source>
        <translation>항목을 저장하지 못했습니다: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Search Results</source>
        <translation>검색 결과</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close search</source>
        <translation>검색 닫기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries</source>
        <translation>항목 검색</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Editor</source>
        <translation>편집기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Jump to today</source>
        <translation>오늘로 이동</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save entry</source>
        <translation>저장</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app</source>
        <translation>앱 잠금</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entry saved!</source>
        <translation>저장되었습니다!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search entries...</source>
        <translation>항목 검색...</translation>
    </message>
</context>
<context>
    <name>PasswordScreen</name>
    <message>
        <location line="-38"/>
        <source>Enter your password to access your diary</source>
        <translation>일기에 접근하려면 비밀번호를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter your password</source>
        <translation>비밀번호 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unlock</source>
        <translation>잠금 해제</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter your password</source>
        <translation>비밀번호를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Incorrect password. Please try again.</source>
        <translation>비밀번호가 올바르지 않습니다. 다시 시도하세요.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error verifying password: </source>
        <translation>비밀번호 확인 오류: </translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsReview.cpp" line="+16"/>
        <source>On this day</source>
        <translation>과거의 오늘</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2</source>
        <comment>a year and an entry&apos;s text</comment>
        <translation>%1년: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: %2. %3</source>
        <comment>a year, an entry&apos;s title and its text</comment>
        <translation>%1년: %2. %3</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n words</source>
        <translation>
            <numerusform>단어 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n characters</source>
        <translation>
            <numerusform>%n자</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 · %2</source>
        <comment>word count and character count</comment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Year at a glance</source>
        <translation>한눈에 보는 한 해</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Current streak: %n days</source>
        <translation>
            <numerusform>현재 연속 기록: %n일</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Longest streak: %n days</source>
        <translation>
            <numerusform>최장 연속 기록: %n일</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: nothing written</source>
        <translation>%1: 기록 없음</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%1: %n characters</source>
        <translation>
            <numerusform>%1: %n자</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizationsBackups.cpp" line="+2"/>
        <source>Open Another Diary</source>
        <translation>다른 일기 열기</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This folder holds another diary, with a password of its own. Type that password to open it in place of this one. This diary stays in its folder with its own password: choose its folder again to come back to it.</source>
        <translation>이 폴더에는 자체 비밀번호가 있는 다른 일기가 있습니다. 그 비밀번호를 입력하면 이 일기 대신 열립니다. 이 일기는 자체 비밀번호와 함께 폴더에 그대로 남습니다. 돌아오려면 그 폴더를 다시 선택하세요.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary in %1 is open</source>
        <translation>%1의 일기가 열렸습니다</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../src/core/l10n/AppLocalizations.cpp" line="+37"/>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Support Pennory Shareware</source>
        <translation>Pennory 셰어웨어 후원</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help keep Pennory improving. Support it on Polar.</source>
        <translation>Pennory 개선을 위해 후원해 주세요. Polar에서 후원하기.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Could not open support link.</source>
        <translation>후원 링크를 열 수 없습니다.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change Password</source>
        <translation>비밀번호 변경</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Update your app password</source>
        <translation>앱 비밀번호를 업데이트하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock app after inactivity</source>
        <translation>비활성 상태 후 앱 잠그기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Load Remote Pictures</source>
        <translation>원격 이미지 불러오기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fetch the web pictures an entry links to whenever it opens</source>
        <translation>항목을 열 때마다 연결된 웹 이미지를 가져옵니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Default location</source>
        <translation>기본 위치</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear All Data</source>
        <translation>모든 데이터 삭제</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete all diary entries and settings</source>
        <translation>모든 일기와 설정을 삭제합니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This will permanently delete all your diary entries and settings. This action cannot be undone. Are you sure you want to continue?</source>
        <translation>모든 일기와 설정이 영구적으로 삭제됩니다. 이 작업은 되돌릴 수 없습니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All data cleared successfully</source>
        <translation>모든 데이터가 삭제되었습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error clearing data: </source>
        <translation>데이터 삭제 오류: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Appearance</source>
        <translation>모양</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose app language</source>
        <translation>앱 언어 선택</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>System default</source>
        <translation>시스템 기본값</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>English</source>
        <translation>영어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Korean</source>
        <translation>한국어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Japanese</source>
        <translation>일본어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Chinese</source>
        <translation>중국어</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New Password</source>
        <translation>새 비밀번호</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter new password</source>
        <translation>새 비밀번호 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm New Password</source>
        <translation>새 비밀번호 확인</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm new password</source>
        <translation>새 비밀번호 확인 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Change</source>
        <translation>변경</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a new password</source>
        <translation>새 비밀번호를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password changed successfully</source>
        <translation>비밀번호가 변경되었습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error changing password: </source>
        <translation>비밀번호 변경 오류: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current Password</source>
        <translation>현재 비밀번호</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter current password</source>
        <translation>현재 비밀번호 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current password is incorrect</source>
        <translation>현재 비밀번호가 올바르지 않습니다</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Re-enciphering entries: %1 of %2</source>
        <translation>일기 다시 암호화 중: %2개 중 %1개</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter your current password</source>
        <translation>현재 비밀번호를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Also re-encipher every entry under a new key</source>
        <translation>모든 일기를 새 키로 다시 암호화</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder&apos;s diary.db is not a Pennory diary. Choose another folder.</source>
        <translation>이 폴더의 diary.db는 Pennory 일기가 아닙니다. 다른 폴더를 선택하세요.</translation>
    </message>
</context>
<context>
    <name>SetupScreen</name>
    <message>
        <location line="-73"/>
        <source>Diary Setup</source>
        <translation>일기 설정</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Let&apos;s set up your secure personal diary.</source>
        <translation>안전한 개인 일기를 설정해 보세요.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter a secure password</source>
        <translation>안전한 비밀번호 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm Password</source>
        <translation>비밀번호 확인</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirm your password</source>
        <translation>비밀번호 다시 입력</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Storage</source>
        <translation>데이터 저장소</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select where to store your diary data</source>
        <translation>일기 데이터를 저장할 위치를 선택하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browse</source>
        <translation>찾아보기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Automatically lock the app after inactivity</source>
        <translation>비활성 상태 후 자동으로 잠급니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Complete Setup</source>
        <translation>설정 완료</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder already holds a diary. Type its password to open it, or choose another folder for a new one.</source>
        <translation>이 폴더에는 이미 일기가 있습니다. 그 일기의 비밀번호를 입력해 열거나, 새 일기를 만들려면 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The password of that diary</source>
        <translation>그 일기의 비밀번호</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open This Diary</source>
        <translation>이 일기 열기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please enter a password</source>
        <translation>비밀번호를 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please confirm your password</source>
        <translation>비밀번호 확인을 입력하세요</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Setup failed: </source>
        <translation>설정 실패: </translation>
    </message>
</context>
<context>
    <name>Shared</name>
    <message>
        <location line="-53"/>
        <source>Pennory - 일기</source>
        <translation>일기</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password</source>
        <translation>비밀번호</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Password must be at least 6 characters</source>
        <translation>비밀번호는 6자 이상이어야 합니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Passwords do not match</source>
        <translation>비밀번호가 일치하지 않습니다</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Security</source>
        <translation>보안</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Data Directory</source>
        <translation>데이터 폴더</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark Theme</source>
        <translation>다크 테마</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use dark theme for the interface</source>
        <translation>어두운 테마 사용</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>App Lock</source>
        <translation>앱 잠금</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error selecting directory: </source>
        <translation>폴더 선택 오류: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lock Timeout</source>
        <translation>잠금 시간</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never (manual lock only)</source>
        <translation>안 함 (수동 잠금만)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Never</source>
        <translation>안 함</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n minutes</source>
        <translation>
            <numerusform>%n분</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 min</source>
        <translation>%1분</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>60</source>
        <translation>60</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <location line="+155"/>
        <source>Pennory cannot read its settings file %1 (%2). Nothing was changed. Check the file&apos;s permissions, then start Pennory again.</source>
        <translation>설정 파일 %1을(를) 읽을 수 없습니다(%2). 아무것도 변경하지 않았습니다. 파일 권한을 확인한 뒤 다시 시작하세요.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The settings file could not be read. It was kept as %1.</source>
        <translation>설정 파일을 읽을 수 없어 %1(으)로 보관했습니다.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This folder holds a diary locked with another key. Choose another folder.</source>
        <translation>이 폴더에는 다른 키로 잠긴 일기가 있습니다. 다른 폴더를 선택하세요.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This folder holds a diary locked with another key. Choose another folder. Its key may be in the kept settings file %1.</source>
        <translation>이 폴더에는 다른 키로 잠긴 일기가 있습니다. 다른 폴더를 선택하세요. 그 키는 보관한 설정 파일 %1에 있을 수 있습니다.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>일부 항목을 읽을 수 없습니다. 손상된 파일의 사본을 %1(으)로 보관했습니다.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The diary file was damaged, but every entry could be read. A copy of the damaged file was kept as %1.</source>
        <translation>일기 파일이 손상되었지만 모든 항목을 읽었습니다. 손상된 파일의 사본을 %1(으)로 보관했습니다.</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n entries could not be read. A copy of the damaged file was kept as %1.</source>
        <translation>
            <numerusform>항목 %n개를 읽을 수 없습니다. 손상된 파일의 사본을 %1(으)로 보관했습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n entries could not be read: they may have been changed outside Pennory. They are kept in the file as they are, and their days open empty.</source>
        <translation>
            <numerusform>항목 %n개를 읽을 수 없습니다. Pennory 밖에서 변경되었을 수 있습니다. 파일에 그대로 보관되며, 해당 날짜는 빈 상태로 열립니다.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>This day&apos;s entry could not be read: it may have been changed outside Pennory. It is kept in the file as it is, and what you write here is stored beside it.</source>
        <translation>이 날짜의 항목을 읽을 수 없습니다. Pennory 밖에서 변경되었을 수 있습니다. 파일에 그대로 보관되며, 여기에 쓰는 내용은 그 옆에 따로 저장됩니다.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The entry is not saved</source>
        <translation>항목이 저장되지 않았습니다</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The open entry could not be saved. If you close Pennory now, what you wrote since the last save is lost.</source>
        <translation>열려 있는 항목을 저장할 수 없습니다. 지금 Pennory를 닫으면 마지막 저장 이후에 쓴 내용이 사라집니다.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keep open</source>
        <translation>계속 열어 두기</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close without saving</source>
        <translation>저장하지 않고 닫기</translation>
    </message>
</context>
</TS>
