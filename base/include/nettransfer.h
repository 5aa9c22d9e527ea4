// Copies of single files between a server and the local disk: downloads over
// FTP and HTTP, uploads over FTP. Each call blocks until the transfer has
// ended, returns true for success and shows nothing. Local paths are in
// Windows form; a download that fails leaves the local file as it was.
// FTP goes to port 21 and HTTP to port 80 (the urls are normalised first,
// which drops a port they name); the environment's KESU_CONNECT_TO (curl's
// connect-to list, separated by commas) routes a server's port elsewhere,
// as the machine's pre-configured access.
#pragma once

#include "afx.h"

// Completes and normalises `url` and `localPath`, then downloads with
// FtpDownload (ftp) or HttpDownload (http); false for any other scheme.
bool DownloadFile(CString url, CString localPath, CString user, CString password, bool ascii);
// Copies the remote file to localPath, creating its folder. An empty user
// or password means none (anonymous access).
bool FtpDownload(CString url, CString localPath, CString user, CString password, bool ascii);
bool FtpDownloadStream(CString url, CString localPath, CString user, CString password, bool ascii);
// Writes the body of a successful (2xx) response to localPath.
bool HttpDownload(CString url, CString localPath);
// Stores the local file under the url's path, creating the last folder of
// that path on the server when it is missing.
bool FtpUpload(CString localPath, CString url, CString user, CString password, bool ascii);

// "ftp." and "www." texts get their scheme; user information and the port
// are dropped; "%5C" becomes "/", "%20" a blank, "\" becomes "/"; leading
// blanks are removed.
CString NormalizeUrl(CString text);
// The path part of a url, or the text itself when it is no url; "%5C"
// becomes "\", "%20" a blank, each "\\" a single "\"; leading blanks removed.
CString GetUrlPath(CString text);
