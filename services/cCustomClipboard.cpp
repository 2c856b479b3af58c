/*
 * Reads and writes clipboard data through Qt's QMimeData, under numeric format identifiers. The
 * fixed identifiers map to plain text, images and URI lists. Other names are registered in a
 * process-wide registry from 0xC000 up and are carried as MIME types. Writes go to the QMimeData
 * the object was built on, if any. Otherwise they go to a pending copy of the system clipboard's
 * data, which ClipboardClose hands over only if something changed. Calls that check for an open
 * clipboard need ClipboardOpen first, and g_Holder lets only one object hold it open at a time.
 */
#include "services/cCustomClipboard.h"

#include "platform/Cp1252.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace {

// Registered identifiers run from 0xC000 to 0xFFFF; once that range is used up, Register returns
// 0.
constexpr std::int32_t FirstRegistered = 0xC000;
constexpr std::int32_t LastRegistered = 0xFFFF;
constexpr const char* TextMime = "text/plain";
constexpr const char* FileListMime = "text/uri-list";
constexpr const char* QtImageMime = "application/x-qt-image";

// Registered names, process-wide as the desktop's are: the first spelling
// registered is the name kept.
struct FormatRegistry {
    // IdByKey is keyed by the lower-case MIME type, so names differing only in case share one
    // identifier, as do "CSV" and "text/csv". NameById keeps the spelling registered first.
    std::map<std::string, std::int32_t> IdByKey;
    std::map<std::int32_t, std::string> NameById;
};

FormatRegistry& Registry() {
    static FormatRegistry registry;
    return registry;
}

std::string Lower(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Text;
}

// The object that holds the clipboard open, if any.
const cCustomClipboard* g_Holder = nullptr;

// The MIME type that carries a registered name.
QString MimeOfName(const std::string& Name) {
    const std::string key = Lower(Name);
    if (key == "csv") return QStringLiteral("text/csv");
    // A name holding a slash is taken as a MIME type itself, lower-cased. Any other name is
    // wrapped in the x-qt-windows-mime form with its original case.
    if (key.find('/') != std::string::npos) return QString::fromStdString(key);
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromStdString(Name));
}

// The registered name a MIME type stands for.
std::string NameOfMime(const QString& Mime) {
    if (Mime == QLatin1String("text/csv")) return "CSV";
    static const QString prefix = QStringLiteral("application/x-qt-windows-mime;value=\"");
    if (Mime.startsWith(prefix) && Mime.endsWith(QLatin1Char('"')))
        return Mime.mid(prefix.size(), Mime.size() - prefix.size() - 1).toStdString();
    return Mime.toStdString();
}

std::int32_t Register(const std::string& Name) {
    // Empty names and names with an embedded zero get 0, the value for no format.
    if (Name.empty() || Name.find('\0') != std::string::npos) return 0;
    FormatRegistry& registry = Registry();
    const std::string key = MimeOfName(Name).toLower().toStdString();
    if (auto found = registry.IdByKey.find(key); found != registry.IdByKey.end()) return found->second;
    // Identifiers follow the order of registration, so the third distinct name gets 0xC002.
    const auto id = FirstRegistered + static_cast<std::int32_t>(registry.IdByKey.size());
    if (id > LastRegistered) return 0;
    registry.IdByKey.emplace(key, id);
    registry.NameById.emplace(id, Name);
    return id;
}

// The MIME type of a format identifier; empty for none.
QString MimeOfFormat(std::int32_t Id) {
    // CF_TEXT and CF_UNICODETEXT share text/plain; they differ only in how TextBlock encodes the
    // bytes.
    switch (Id) {
        case cCustomClipboard::CF_TEXT:
        case cCustomClipboard::CF_UNICODETEXT: return QString::fromLatin1(TextMime);
        case cCustomClipboard::CF_BITMAP: return QString::fromLatin1(QtImageMime);
        case cCustomClipboard::CF_HDROP: return QString::fromLatin1(FileListMime);
        default: break;
    }
    const auto& names = Registry().NameById;
    if (auto found = names.find(Id); found != names.end()) return MimeOfName(found->second);
    return {};
}

// The block of a text format: standard text in Windows-1252 with one zero
// byte, Unicode text in UTF-16LE with a zero of two bytes.
QByteArray TextBlock(std::int32_t Id, const QString& Text) {
    QByteArray bytes;
    if (Id == cCustomClipboard::CF_UNICODETEXT) {
        bytes.reserve(2 * (Text.size() + 1));
        for (const QChar c : Text) {
            // Low byte first: "A" becomes 41 00, and the 00 00 terminator follows.
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes.append(2, '\0');
    }
    bytes = QByteArray::fromStdString(Cp1252::FromUtf8(Text.toStdString()));
    return bytes.append('\0');
}

// The text of a block of a text format, up to its zero.
QString TextOfBlock(std::int32_t Id, const QByteArray& Block) {
    if (Id == cCustomClipboard::CF_UNICODETEXT) {
        QString text;
        // Reads byte pairs until a zero unit; an odd last byte is ignored.
        for (qsizetype i = 0; i + 1 < Block.size(); i += 2) {
            const auto unit = static_cast<char16_t>(static_cast<std::uint8_t>(Block[i]) |
                                                    static_cast<std::uint8_t>(Block[i + 1]) << 8);
            if (unit == 0) break;
            text.append(QChar(unit));
        }
        return text;
    }
    // A block without a zero byte is taken whole.
    const qsizetype end = Block.indexOf('\0');
    return QString::fromStdString(Cp1252::ToUtf8(Block.left(end < 0 ? Block.size() : end).toStdString()));
}

// The formats of contents, in the order they were put there.
std::vector<std::int32_t> FormatsOf(const QMimeData* Data) {
    std::vector<std::int32_t> ids;
    if (!Data) return ids;
    auto add = [&ids](std::int32_t id) {
        // Zero identifiers from failed registrations and duplicates are skipped, so image/png and
        // image/jpeg together give one CF_BITMAP.
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const QString& mime : Data->formats()) {
        if (mime == QLatin1String(TextMime)) {
            add(cCustomClipboard::CF_TEXT);
            add(cCustomClipboard::CF_UNICODETEXT);
        } else if (mime == QLatin1String(QtImageMime) || mime.startsWith(QLatin1String("image/"))) {
            add(cCustomClipboard::CF_BITMAP);
        } else if (mime == QLatin1String(FileListMime)) {
            add(cCustomClipboard::CF_HDROP);
        } else {
            // Any other MIME type is registered as it is found, so merely listing formats can grow
            // the registry.
            add(Register(NameOfMime(mime)));
        }
    }
    return ids;
}

QClipboard* SystemClipboard() {
    // Without a QGuiApplication there is no system clipboard, and this returns nullptr.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

// Indexed by identifier 0..17; FormatName reads only 1..17.
constexpr std::array<const char*, 18> FixedNames = {
    "",
    "Text",
    "Bitmap Picture",
    "Meta-File Picture",
    "Microsoft Symbolic Link (SYLK) data.",
    "Software Arts' Data Interchange information.",
    "Tagged Image File Format (TIFF) Picture",
    "Text (OEM)",
    "DIB Bitmap Picture",
    "Colour Palette",
    "Pen Data",
    "RIFF Audio data",
    "Wave File",
    "Text (Unicode)",
    "Enhanced Meta-File Picture",
    "File List",
    "",
    "",
};

}  // namespace

cCustomClipboard::cCustomClipboard() = default;

cCustomClipboard::cCustomClipboard(QMimeData& Contents) : m_Building(&Contents) {}

// Closing on destruction releases g_Holder. For an object that is not building, it also hands
// pending changes to the system clipboard.
cCustomClipboard::~cCustomClipboard() { ClipboardClose(); }

std::int32_t cCustomClipboard::AddFormat(const std::string& sName) { return Register(sName); }

std::int16_t cCustomClipboard::FormatCount() const {
    // Counts the formats readable now, without opening the clipboard or touching the cached lists.
    return static_cast<std::int16_t>(FormatsOf(ReadContents()).size());
}

std::int32_t cCustomClipboard::GetCurrentFormats(QWidget* hWndOwner) {
    m_FormatIDs.clear();
    m_FormatNames.clear();
    m_CurrentFormatCount = 0;
    // Throws ClipboardError if another object holds the clipboard. The clipboard is closed on
    // return in every case, even if it was already open with this owner, and closing hands over
    // pending changes.
    ClipboardOpen(hWndOwner);
    for (std::int32_t id : FormatsOf(ReadContents())) {
        m_FormatIDs.push_back(id);
        m_FormatNames.push_back(FormatName(id));
    }
    m_CurrentFormatCount = static_cast<std::int32_t>(m_FormatIDs.size());
    ClipboardClose();
    return m_CurrentFormatCount;
}

std::int32_t cCustomClipboard::GetCurrentFormatID(std::int32_t lIndex) const {
    // Indexes count from 1 over the lists cached by the last GetCurrentFormats.
    if (lIndex < 1 || lIndex > m_CurrentFormatCount) throw SubscriptError("Subscript out of range");
    return m_FormatIDs[static_cast<std::size_t>(lIndex - 1)];
}

std::string cCustomClipboard::GetCurrentFormatName(std::int32_t lIndex) const {
    if (lIndex < 1 || lIndex > m_CurrentFormatCount) throw SubscriptError("Subscript out of range");
    return m_FormatNames[static_cast<std::size_t>(lIndex - 1)];
}

bool cCustomClipboard::HasCurrentFormat(std::int32_t lFormatId) const {
    // Checks the cached list, not the live clipboard.
    return std::find(m_FormatIDs.begin(), m_FormatIDs.end(), lFormatId) != m_FormatIDs.end();
}

std::string cCustomClipboard::FormatName(std::int32_t lFormatId) {
    // Identifiers 1..17 come from the fixed table, where 16 and 17 give empty text. Others come
    // from the registry, and an unknown identifier gives empty text.
    if (lFormatId >= 1 && lFormatId <= 17) return FixedNames[static_cast<std::size_t>(lFormatId)];
    const auto& names = Registry().NameById;
    auto found = names.find(lFormatId);
    return found == names.end() ? std::string() : found->second;
}

std::int32_t cCustomClipboard::FormatIDForName(QWidget* hWndOwner, const std::string& sName) {
    // Refreshes the cached lists first, then matches names exactly and with case; 0 when none
    // matches.
    GetCurrentFormats(hWndOwner);
    for (std::size_t i = 0; i < m_FormatNames.size(); ++i)
        if (m_FormatNames[i] == sName) return m_FormatIDs[i];
    return 0;
}

bool cCustomClipboard::IsDataAvailableForFormatName(QWidget* hWndOwner, const std::string& sFormatName) {
    const std::int32_t id = FormatIDForName(hWndOwner, sFormatName);
    // A name not among the current formats gives 0 and so false.
    return id > 0 && IsDataAvailableForFormat(id);
}

bool cCustomClipboard::IsDataAvailableForFormat(std::int32_t lFormatId) const {
    const std::vector<std::int32_t> ids = FormatsOf(ReadContents());
    return std::find(ids.begin(), ids.end(), lFormatId) != ids.end();
}

ClipboardMemory cCustomClipboard::GetClipboardMemoryHandle(std::int32_t lFormatId) {
    // Throws when not open. A bitmap, an unknown format or an absent format gives empty memory.
    RaiseIfNotOpen();
    const QMimeData* data = ReadContents();
    const QString mime = MimeOfFormat(lFormatId);
    // A picture is no block of bytes here.
    if (!data || mime.isEmpty() || lFormatId == CF_BITMAP || !IsDataAvailableForFormat(lFormatId)) return {};
    // Text formats are rebuilt from the text rather than read raw, so both come from text/plain,
    // each in its own encoding.
    const QByteArray bytes = lFormatId == CF_TEXT || lFormatId == CF_UNICODETEXT ? TextBlock(lFormatId, data->text())
                                                                                 : data->data(mime);
    return ClipboardMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool cCustomClipboard::SetClipboardMemoryHandle(std::int32_t lFormatId, ClipboardMemory hMem) {
    const QString mime = MimeOfFormat(lFormatId);
    // Returns false rather than throwing when not open; SetBinaryData checks first and throws.
    if (!m_IsOpen || !hMem || mime.isEmpty() || lFormatId == CF_BITMAP) return false;
    QMimeData& contents = WriteContents();
    const QByteArray bytes(reinterpret_cast<const char*>(hMem.Bytes().data()), static_cast<qsizetype>(hMem.Size()));
    if (lFormatId == CF_TEXT || lFormatId == CF_UNICODETEXT) {
        // The desktop's text format holds text, not its zero terminator.
        contents.setText(TextOfBlock(lFormatId, bytes));
    } else {
        contents.setData(mime, bytes);
    }
    m_Changed = true;
    return true;
}

bool cCustomClipboard::GetBinaryData(std::int32_t lFormatId, std::vector<std::uint8_t>& bData) {
    bData.clear();
    const ClipboardMemory block = GetClipboardMemoryHandle(lFormatId);
    // An empty block counts as no data, so a format present with zero bytes gives false.
    if (block.Size() == 0) return false;
    bData = block.Bytes();
    return true;
}

bool cCustomClipboard::SetBinaryData(std::int32_t lFormatId, const std::vector<std::uint8_t>& bData) {
    RaiseIfNotOpen();
    return SetClipboardMemoryHandle(lFormatId, ClipboardMemory(bData));
}

bool cCustomClipboard::GetTextData(std::int32_t lFormatId, std::string& sTextOut) {
    if (lFormatId == CF_TEXT || lFormatId == CF_UNICODETEXT) {
        const QMimeData* data = ReadContents();
        // Text formats skip the open check and return true even when there is no data, giving
        // empty text.
        sTextOut = data ? data->text().toStdString() : std::string();
        return true;
    }
    std::vector<std::uint8_t> bytes;
    if (!GetBinaryData(lFormatId, bytes)) return false;
    // Other formats are decoded as Windows-1252 bytes.
    sTextOut = Cp1252::ToUtf8(std::string(bytes.begin(), bytes.end()));
    return true;
}

bool cCustomClipboard::SetTextData(std::int32_t lFormatId, const std::string& sText) {
    // Empty text is refused before the open check, so it returns false without throwing.
    if (sText.empty()) return false;
    if (lFormatId == CF_UNICODETEXT) {
        const QByteArray block = TextBlock(lFormatId, QString::fromStdString(sText));
        return SetBinaryData(lFormatId, std::vector<std::uint8_t>(block.begin(), block.end()));
    }
    std::string ansi = Cp1252::FromUtf8(sText);
    // Text that does not survive the conversion back to UTF-8 unchanged is refused with
    // OverflowError rather than stored changed.
    if (Cp1252::ToUtf8(ansi) != sText) throw OverflowError("Overflow");
    std::vector<std::uint8_t> bytes(ansi.begin(), ansi.end());
    // Adds the single zero terminator of the standard text block.
    bytes.push_back(0);
    return SetBinaryData(lFormatId, bytes);
}

bool cCustomClipboard::GetFileList(std::vector<std::string>& sFiles, std::int32_t& iFileCount) {
    RaiseIfNotOpen();
    const QMimeData* data = ReadContents();
    if (!data || !data->hasUrls()) return false;
    sFiles.clear();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) sFiles.push_back(url.toLocalFile().toStdString());
    iFileCount = static_cast<std::int32_t>(sFiles.size());
    return iFileCount > 0;
}

bool cCustomClipboard::SetFileList(const std::vector<std::string>& sFiles) {
    RaiseIfNotOpen();
    QList<QUrl> urls;
    for (const std::string& file : sFiles) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file)));
    // Replaces any URL list already pending.
    WriteContents().setUrls(urls);
    m_Changed = true;
    return true;
}

void cCustomClipboard::ClearClipboard() {
    RaiseIfNotOpen();
    // An object building data clears it in place. Otherwise a fresh empty pending set replaces the
    // clipboard copy, so closing empties the system clipboard.
    if (m_Building)
        m_Building->clear();
    else
        m_Pending = std::make_unique<QMimeData>();
    m_Changed = true;
}

void cCustomClipboard::ClipboardClose() {
    if (!m_IsOpen) return;
    if (!m_Building && m_Changed) {
        // setMimeData gets the released object. Without a system clipboard, the reset below frees
        // the pending data.
        if (QClipboard* clipboard = SystemClipboard()) clipboard->setMimeData(m_Pending.release());
    }
    m_Pending.reset();
    m_Changed = false;
    m_IsOpen = false;
    m_OpenOwner = nullptr;
    if (g_Holder == this) g_Holder = nullptr;
}

bool cCustomClipboard::ClipboardOpen(QWidget* hWndOwner) {
    // Reopening for the same owner changes nothing. A different owner first closes, which hands
    // over pending changes.
    if (m_IsOpen && m_OpenOwner == hWndOwner) return true;
    // Fails when another object holds the clipboard, or when there is no system clipboard and
    // nothing is being built.
    const bool held = (g_Holder && g_Holder != this) || (!m_Building && !SystemClipboard());
    if (held) {
        m_IsOpen = false;
        m_OpenOwner = nullptr;
        throw ClipboardError(ErrClipboardOpenFailed, "Unable to Open Clipboard.");
    }
    ClipboardClose();
    m_IsOpen = true;
    m_OpenOwner = hWndOwner;
    g_Holder = this;
    return true;
}

void cCustomClipboard::RaiseIfNotOpen() const {
    // A null owner counts as not open, even after a successful ClipboardOpen.
    if (!m_IsOpen || m_OpenOwner.isNull())
        throw ClipboardError(ErrClipboardNotOpen, "Attempt to access the clipboard when clipboard not Open.");
}

const QMimeData* cCustomClipboard::ReadContents() const {
    // Reads prefer the data being built, then the uncommitted writes, so an open writer sees its
    // own changes before they reach the system clipboard.
    if (m_Building) return m_Building;
    if (m_Pending) return m_Pending.get();
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

QMimeData& cCustomClipboard::WriteContents() {
    if (m_Building) return *m_Building;
    if (!m_Pending) {
        // Start from what the clipboard holds: data of other formats stays.
        m_Pending = std::make_unique<QMimeData>();
        if (QClipboard* clipboard = SystemClipboard()) {
            if (const QMimeData* held = clipboard->mimeData()) {
                // The image goes through setImageData, and its Qt image type is skipped in the
                // loop so it is not copied again as raw bytes.
                if (held->hasImage()) m_Pending->setImageData(held->imageData());
                for (const QString& mime : held->formats())
                    if (mime != QLatin1String(QtImageMime)) m_Pending->setData(mime, held->data(mime));
            }
        }
    }
    return *m_Pending;
}
