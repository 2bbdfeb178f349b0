#pragma once
// The player's persistent record and its database operations. (Filled in by the record store.)

class Player_Manarger_DB_Base {
public:
};

class Manage_PlayUserInfo : public Player_Manarger_DB_Base {
public:
};
