CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value);
INSERT INTO prefs VALUES('appStartedNumber', 'int', 6);
-- Today's gift is already claimed, so that its pop-up does not cover the prompt.
INSERT INTO prefs VALUES('DailyRewardClaimed', 'string', datetime('now', 'localtime'));
