#include "widgets/editor/EditorTexts.h"

namespace {

// clang-format off
const EditorTexts kEn{
    "Undo", "Redo", "Font", "Default", "Sans Serif", "Serif", "Monospace", "Font size", "Small",
    "Normal", "Large", "Huge", "Bold", "Italic", "Underline", "Strikethrough", "Inline code",
    "Subscript", "Superscript", "Text color", "Background color", "Default color",
    "Clear formatting", "Insert image", "Heading style", "Normal text", "Heading 1", "Heading 2",
    "Heading 3", "Numbered list", "Bullet list", "Checklist", "Code block", "Quote",
    "Increase indent", "Decrease indent", "Link", "Address (leave empty to remove the link):",
    "Find in document", "Find", "Previous match", "Next match", "Close", "No matches"};

const EditorTexts kJa{
    "元に戻す", "やり直し", "フォント", "デフォルト", "サンセリフ", "セリフ", "等幅", "フォントサイズ", "小",
    "標準", "大", "特大", "太字", "斜体", "下線", "取り消し線", "インラインコード",
    "下付き文字", "上付き文字", "文字色", "背景色", "デフォルトの色",
    "書式をクリア", "画像を挿入", "見出しスタイル", "標準テキスト", "見出し 1", "見出し 2",
    "見出し 3", "番号付きリスト", "箇条書き", "チェックリスト", "コードブロック", "引用",
    "インデントを増やす", "インデントを減らす", "リンク", "アドレス（空にするとリンクを解除）:",
    "ドキュメント内を検索", "検索", "前の一致", "次の一致", "閉じる", "一致なし"};

const EditorTexts kKo{
    "실행 취소", "다시 실행", "글꼴", "기본값", "산세리프", "세리프", "고정폭", "글꼴 크기", "작게",
    "보통", "크게", "아주 크게", "굵게", "기울임꼴", "밑줄", "취소선", "인라인 코드",
    "아래 첨자", "위 첨자", "글자 색", "배경색", "기본 색",
    "서식 지우기", "이미지 삽입", "제목 스타일", "일반 텍스트", "제목 1", "제목 2",
    "제목 3", "번호 매기기 목록", "글머리 기호 목록", "체크리스트", "코드 블록", "인용",
    "들여쓰기", "내어쓰기", "링크", "주소 (비워 두면 링크 제거):",
    "문서에서 찾기", "찾기", "이전 항목", "다음 항목", "닫기", "일치 항목 없음"};

const EditorTexts kZh{
    "撤销", "重做", "字体", "默认", "无衬线", "衬线", "等宽", "字号", "小",
    "正常", "大", "特大", "粗体", "斜体", "下划线", "删除线", "行内代码",
    "下标", "上标", "文字颜色", "背景颜色", "默认颜色",
    "清除格式", "插入图片", "标题样式", "正文", "标题 1", "标题 2",
    "标题 3", "编号列表", "项目符号列表", "清单", "代码块", "引用",
    "增加缩进", "减少缩进", "链接", "地址（留空则移除链接）：",
    "在文档中查找", "查找", "上一个", "下一个", "关闭", "无匹配"};
// clang-format on

} // namespace

QString EditorTexts::findCount(int current, int total) const {
    return QStringLiteral("%1 / %2").arg(current).arg(total);
}

const EditorTexts &EditorTexts::forLanguage(const QString &languageCode) {
    const QString language = languageCode.left(2).toLower();
    if (language == QLatin1String("ja"))
        return kJa;
    if (language == QLatin1String("ko"))
        return kKo;
    if (language == QLatin1String("zh"))
        return kZh;
    return kEn;
}
