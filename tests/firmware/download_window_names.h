#pragma once
// The download windows of the shared frame, by the names the menus open them with.
namespace testsupport {

inline constexpr const char* kDownloadfensterNamen[] = {
    "frmSoftwareUpdate",     "M_KopfSTM32_SoftwareUpdate",   "M_Hybridmodul_SoftwareUpdate",
    "frmServicemodulUpdate", "hybridsoftwaredownload",       "kompaktSoftwareDownload",
    "hybridtextdownload",    "kompaktTextDownload",          "dravlonSoftwaredownload",
    "dravlonTextDownload",   "STM32_Kompakt_SoftwareUpdate",
};

}  // namespace testsupport
