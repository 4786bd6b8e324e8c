-- EmptyTrigger backup: the triggers that emptytrigger-cli run dropped, each written here before
-- its drop was sent.
-- Database: /var/lib/tavlin/POSDATA.FDB
-- Started: 2026-12-15T11:20:36Z
-- Put them back with
--     emptytrigger-cli restore <this file>
-- or run this file with isql in the character set below, so that the texts arrive unchanged:
--     isql-fb -ch UTF8 -user <user> -i <this file> <database>
-- emptytrigger: backup 1
-- emptytrigger: character set utf8
SET AUTODDL OFF;
-- emptytrigger: begin 1 REC_MASTER REC_MASTERTRIGGER2 139
SET TERM ^ ;
CREATE TRIGGER REC_MASTERTRIGGER2 FOR REC_MASTER ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
END^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 1 a8f0ffe0
-- emptytrigger: unrecoverable 2 INSTORAGE_SUB INSTORAGE_SUBWTSTORY1
-- emptytrigger: begin 3 INSTORAGE_SUB INSTORAGE_SUBWTSTORY2 194
SET TERM ^ ;
CREATE TRIGGER INSTORAGE_SUBWTSTORY2 FOR INSTORAGE_SUB ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS BEGIN END^
COMMENT ON TRIGGER INSTORAGE_SUBWTSTORY2 IS 'x'^
COMMIT^
SET TERM ; ^
-- emptytrigger: end 3 03b9b2e7
