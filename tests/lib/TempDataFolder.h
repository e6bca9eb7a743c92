#pragma once
// A fresh temporary folder that the application object takes as its data
// folder while this lives; afterwards the old data folder comes back and the
// temporary one is removed.
#include <string>

#include "app/Globals.h"
#include "app/TUSysMain.h"
#include "TempFolder.h"

class TempDataFolder : public TempFolder {
public:
    TempDataFolder() : saved_(g_SysMain.GetDataFolder()) { g_SysMain.SetDataFolder(Path() + "/"); }
    ~TempDataFolder() { g_SysMain.SetDataFolder(saved_); }

private:
    std::string saved_;
};
