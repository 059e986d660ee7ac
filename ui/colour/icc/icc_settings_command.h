#pragma once
// The body of the application's "ICCﾌﾟﾛﾌｧｲﾙ設定" command: the dialog over the block kept in the
// dialog store; OK applies the settings (a build that fails says so and changes nothing more),
// Cancel puts the display back as the kept block has it. True after OK.

class QWidget;

bool runIccSettings(QWidget* owner);
