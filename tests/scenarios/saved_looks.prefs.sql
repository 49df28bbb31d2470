CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES ('dressesUnlocked', 'string', '0,2,');
-- Today's gift is already claimed, so that its pop-up does not cover the home screen.
INSERT INTO prefs VALUES('DailyRewardClaimed', 'string', datetime('now', 'localtime'));
