// Resource identifiers of the installer (shared by the resource script and the code).
#pragma once

#define IDI_CARAVEL 128
#define IDI_SIGNED 131

#define IDS_MENU_ABOUT 101
#define IDS_NO_SOCKETS 103
#define IDS_SPEED_EN 106
#define IDS_REMAINING_EN 107
#define IDS_DOWNLOAD_ERROR_EN 108
#define IDS_FILTER_EN 110
#define IDS_UNSIGNED_EN 111
#define IDS_UNSIGNED_DE 112
#define IDS_WARN_PAGE_EN 113
#define IDS_NO_KEY_EN 114
#define IDS_SPEED_DE 118
#define IDS_REMAINING_DE 119
#define IDS_DOWNLOAD_ERROR_DE 120
#define IDS_FILTER_DE 122
#define IDS_WARN_PAGE_DE 123
#define IDS_NOT_A_PACK_EN 124
#define IDS_NOT_A_PACK_DE 125
#define IDS_NO_KEY_DE 126
#define IDS_NO_CLIENT_EN 127
#define IDS_NO_CLIENT_DE 128

#define IDD_WARNING_EN 133
#define IDD_WARNING_DE 131
#define IDD_TRUST_EN 135
#define IDD_TRUST_DE 132

#define IDC_MORE_INFO 1008
#define IDC_MESSAGE 1010
#define IDC_PICTURE 1011
#define IDC_AUTHOR 1012
#define IDC_AUTHOR_INFO 1007
#define IDC_DONT_ASK 1015
