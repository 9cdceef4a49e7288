/*
 * Defines the storage behind the option records and form-fill globals that other code reaches
 * through their extern declarations.
 */
#include "optionrecords.h"

GeneralOptions OptGeneral;
HistoryOptions OptHistory;
SitesOptions OptSites;
SidebarOptions OptSidebar;
CustomLinkList OptCustomLinks;
SkinOptions OptSkins;
ControlOptions OptControl;
ContentOptions OptContent;
PopupOptions OptPopup;

bool AutoFormFill = false;
bool ProtectCreditInfo = false;
QString CreditInfoPassword;
