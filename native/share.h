// FTP server: proftpd on the working files, with one user from the share settings.
#pragma once

#define PROFTPD_CONF "proftpd.conf"
#define FTPD_PASSWD "ftpd.passwd"

// Writes proftpd.conf for the working directory; 0, or -1.
int create_proftpd_conf(void);
// The writer itself: the configuration at path for the working directory home.
int FtpServer_WriteConf(const char* path, const char* home);
// Whether a name may become the FTP user: not empty, no ':' and no control
// characters (each would break the line of the user file). 0, or -1.
int FtpServer_CheckUser(const char* name);
// New user file, configuration when missing, server start when enabled.
int FtpServer_Init(void);
int FtpServer_InitWith(int enable, const char* user, const char* password);
// A new user file from the stored user and password, the server left as it
// is; 0, or -1 (logged) when the user tool is missing, cannot run or fails.
int FtpServer_MakeUser(void);
void kill_ftpd(void);
int run_ftpd(void);
// Process id of the server this program started, -1 when none.
int FtpServer_GetPid(void);
