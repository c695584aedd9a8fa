#include "widgets/editor/ImageTexts.h"

#include "l10n/AppLocalizations.h"

#include <array>

namespace ImageTexts {

namespace {

struct Row {
    Id id;
    const char *en;
    const char *ja;
    const char *ko;
    const char *zh;
};

// clang-format off
constexpr std::array kRows = {
    Row{Id::InsertImageTitle, "Insert Image", "画像を挿入", "이미지 삽입", "插入图片"},
    Row{Id::ChooseFile, "Choose File…", "ファイルを選択…", "파일 선택…", "选择文件…"},
    Row{Id::EnterLink, "Link", "リンク", "링크", "链接"},
    Row{Id::CameraUnavailable, "Camera (unavailable)", "カメラ（利用できません）",
        "카메라 (사용할 수 없음)", "相机（不可用）"},
    Row{Id::LinkHint, "https://…", "https://…", "https://…", "https://…"},
    Row{Id::InvalidLink, "Enter a link that starts with http:// or https://",
        "http:// または https:// で始まるリンクを入力してください",
        "http:// 또는 https://로 시작하는 링크를 입력하세요",
        "请输入以 http:// 或 https:// 开头的链接"},
    Row{Id::InsertButton, "Insert", "挿入", "삽입", "插入"},
    Row{Id::ChooseImageTitle, "Choose Image", "画像を選択", "이미지 선택", "选择图片"},
    Row{Id::ImageFiles, "Images", "画像", "이미지", "图片"},
    Row{Id::FailedPrefix, "The image could not be loaded.", "画像を読み込めませんでした。",
        "이미지를 불러올 수 없습니다.", "无法加载图片。"},
    Row{Id::InvalidData, "The embedded image data is damaged.", "埋め込み画像のデータが壊れています。",
        "포함된 이미지 데이터가 손상되었습니다.", "嵌入的图片数据已损坏。"},
    Row{Id::NotAnImage, "The data is not an image.", "画像のデータではありません。",
        "이미지 데이터가 아닙니다.", "数据不是图片。"},
    Row{Id::FileNotFound, "The image file was not found.", "画像ファイルが見つかりません。",
        "이미지 파일을 찾을 수 없습니다.", "找不到图片文件。"},
    Row{Id::FileUnreadable, "The image file cannot be read.", "画像ファイルを読み取れません。",
        "이미지 파일을 읽을 수 없습니다.", "无法读取图片文件。"},
    Row{Id::DownloadFailed, "Download failed", "ダウンロードに失敗しました", "다운로드 실패",
        "下载失败"},
    Row{Id::TooLarge, "The image is larger than 20 MB.", "画像が 20 MB を超えています。",
        "이미지가 20MB를 초과합니다.", "图片超过 20 MB。"},
    Row{Id::TimedOut, "The download took too long", "ダウンロードがタイムアウトしました",
        "다운로드 시간이 초과되었습니다", "下载超时"},
    Row{Id::RemoteNotice,
        "Pictures from the web are not loaded, so no site learns that this entry was opened.",
        "ウェブ上の画像は読み込まれていません。エントリーを開いたことがサイトに伝わることはありません。",
        "웹 이미지를 불러오지 않았으므로 이 항목을 연 사실이 사이트에 전달되지 않습니다.",
        "未加载网络图片，因此没有网站会得知此条目被打开。"},
    Row{Id::LoadFromHost, "Load pictures from %1", "%1 の画像を読み込む",
        "%1의 이미지 불러오기", "加载来自 %1 的图片"},
    Row{Id::ShowRemote, "Show remote pictures", "リモート画像を表示", "원격 이미지 표시",
        "显示远程图片"},
    Row{Id::RemoteCaption, "Picture from %1", "%1 の画像", "%1의 이미지", "来自 %1 的图片"},
    Row{Id::OverLimit, "Not shown: this entry's pictures would use more than 256 MB of memory.",
        "表示していません：このエントリーの画像が 256 MB のメモリを超えるためです。",
        "표시하지 않음: 이 항목의 이미지가 256MB 메모리를 초과합니다.",
        "未显示：此条目的图片将占用超过 256 MB 内存。"},
};
// clang-format on

// Chinese joins a detail with a full-width colon, as the program's other Chinese texts do.
QString joined(const AppLocalizations &l10n, Id id, const QString &detail) {
    const QString &lang = l10n.localeName();
    const bool fullWidth = lang == QLatin1String("zh");
    return text(l10n, id) + (fullWidth ? QStringLiteral("：") : QStringLiteral(": ")) + detail;
}

} // namespace

QString text(const AppLocalizations &l10n, Id id) {
    const QString &lang = l10n.localeName();
    for (const Row &row : kRows) {
        if (row.id != id)
            continue;
        if (lang == QLatin1String("ja"))
            return QString::fromUtf8(row.ja);
        if (lang == QLatin1String("ko"))
            return QString::fromUtf8(row.ko);
        if (lang == QLatin1String("zh"))
            return QString::fromUtf8(row.zh);
        return QString::fromUtf8(row.en);
    }
    return {};
}

QString text(const AppLocalizations &l10n, Id id, const QString &value) {
    return text(l10n, id).arg(value);
}

QString failure(const AppLocalizations &l10n, ImageLoader::Failure failure, const QString &detail) {
    using F = ImageLoader::Failure;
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
    return text(l10n, Id::FailedPrefix) + QLatin1Char('\n') + reason;
}

} // namespace ImageTexts
