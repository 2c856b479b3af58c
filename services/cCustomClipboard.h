#pragma once

#include "services/ClipboardMemory.h"
#include "services/ObjectError.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMimeData;

// An error of the clipboard with its number and its source
// ("<program>.cCustomClipboard").
class ClipboardError : public ObjectError {
public:
    ClipboardError(std::int32_t Number, const std::string& Description)
        : ObjectError(Number, Description, "cCustomClipboard") {}
};

// The clipboard with registered formats. Put data on it in this order:
// AddFormat (any time), ClipboardOpen, SetTextData / SetBinaryData /
// SetFileList / ClearClipboard, ClipboardClose. The data collects in one set
// of contents that ClipboardClose puts on the clipboard at once; formats put
// there before stay unless ClearClipboard empties them.
//
// Built on contents that a caller is putting together, the object adds to
// those instead, and ClipboardClose leaves setting them to the caller.
//
// Format identifiers: 1 text, 2 bitmap, 13 Unicode text, 15 file list, and
// registered names from 0xC000 on, matched without regard to case ("CSV" and
// "Csv" are one format, "text/csv").
class cCustomClipboard {
public:
    static constexpr std::int32_t ErrClipboardNotOpen = static_cast<std::int32_t>(0x80040622);
    static constexpr std::int32_t ErrClipboardOpenFailed = static_cast<std::int32_t>(0x80040623);

    static constexpr std::int32_t CF_TEXT = 1;
    static constexpr std::int32_t CF_BITMAP = 2;
    static constexpr std::int32_t CF_UNICODETEXT = 13;
    static constexpr std::int32_t CF_HDROP = 15;

    cCustomClipboard();
    explicit cCustomClipboard(QMimeData& Contents);
    // Closes the clipboard when this object still holds it open.
    ~cCustomClipboard();
    cCustomClipboard(const cCustomClipboard&) = delete;
    cCustomClipboard& operator=(const cCustomClipboard&) = delete;

    // Registers a format name; its identifier (0xC000 to 0xFFFF), the same
    // for every spelling of the name, or 0 when it cannot be registered.
    std::int32_t AddFormat(const std::string& sName);

    // Number of formats on the clipboard.
    std::int16_t FormatCount() const;
    // Lists the formats on the clipboard (opens and closes it); their count.
    std::int32_t GetCurrentFormats(QWidget* hWndOwner);
    // Of the last listing, lIndex 1 to its count; SubscriptError otherwise.
    std::int32_t GetCurrentFormatID(std::int32_t lIndex) const;
    std::string GetCurrentFormatName(std::int32_t lIndex) const;
    bool HasCurrentFormat(std::int32_t lFormatId) const;
    // The fixed name of a standard format, the registered name of any other,
    // or an empty text.
    static std::string FormatName(std::int32_t lFormatId);
    // The first listed format named exactly sName; 0 when none.
    std::int32_t FormatIDForName(QWidget* hWndOwner, const std::string& sName);
    bool IsDataAvailableForFormatName(QWidget* hWndOwner, const std::string& sFormatName);
    bool IsDataAvailableForFormat(std::int32_t lFormatId) const;

    // The data of lFormatId as one block of its bytes (standard text in
    // Windows-1252 with one zero byte, Unicode text in UTF-16LE with a zero
    // of two bytes); an empty handle when the clipboard holds none of
    // that format or a picture. ErrClipboardNotOpen unless the clipboard is
    // open by this object for a window.
    ClipboardMemory GetClipboardMemoryHandle(std::int32_t lFormatId);
    // Puts the block under lFormatId, in place of data of that format; True
    // when accepted. The open state is not checked for an error, but the
    // block is refused while this object does not hold the clipboard open, as
    // it is for a picture format, an unknown format or an empty handle.
    bool SetClipboardMemoryHandle(std::int32_t lFormatId, ClipboardMemory hMem);

    // Reading and writing data needs the clipboard open by this object for a
    // window; else ErrClipboardNotOpen.
    bool GetBinaryData(std::int32_t lFormatId, std::vector<std::uint8_t>& bData);
    bool SetBinaryData(std::int32_t lFormatId, const std::vector<std::uint8_t>& bData);
    bool GetTextData(std::int32_t lFormatId, std::string& sTextOut);
    // The text in Windows-1252 followed by one zero byte, or under Unicode
    // text in UTF-16LE followed by a zero of two bytes; False for an empty
    // text (nothing is put, the open state is not tested). OverflowError for
    // a character Windows-1252 cannot hold, in any format but Unicode text.
    bool SetTextData(std::int32_t lFormatId, const std::string& sText);
    bool GetFileList(std::vector<std::string>& sFiles, std::int32_t& iFileCount);
    bool SetFileList(const std::vector<std::string>& sFiles);
    void ClearClipboard();

    void ClipboardClose();
    // True when opened; ErrClipboardOpenFailed when another object holds the
    // clipboard open or there is no clipboard.
    bool ClipboardOpen(QWidget* hWndOwner);

    bool IsOpen() const { return m_IsOpen; }

private:
    void RaiseIfNotOpen() const;
    const QMimeData* ReadContents() const;
    QMimeData& WriteContents();

    std::vector<std::int32_t> m_FormatIDs;
    std::vector<std::string> m_FormatNames;
    std::int32_t m_CurrentFormatCount = 0;
    bool m_IsOpen = false;
    QPointer<QWidget> m_OpenOwner;

    QMimeData* m_Building = nullptr;            // the caller's contents
    std::unique_ptr<QMimeData> m_Pending;       // contents to set on close
    bool m_Changed = false;
};
