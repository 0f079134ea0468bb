-- Kelmor: the two tables of the procurement database on Microsoft SQL Server, for the
-- suffix "_1" (the strip's "Ver.:"). For another suffix replace "_1" in the four names.
-- The program reaches the server through ODBC (FreeTDS); see the README.
SET QUOTED_IDENTIFIER ON;
GO
IF OBJECT_ID(N'[dbo].[KelmorPovp_export_OPM_1]', N'U') IS NULL
CREATE TABLE [dbo].[KelmorPovp_export_OPM_1] (
  PovpID_export INT IDENTITY(1,1) PRIMARY KEY,
  PovpID NVARCHAR(50),
  exp_naziv NVARCHAR(400),
  exp_sifra NVARCHAR(100),
  exp_kontakt NVARCHAR(MAX),
  exp_datzak DATE,
  exp_verzija NVARCHAR(50)
);
GO
IF OBJECT_ID(N'[dbo].[KelmorPovp_pos_export_OPM_1]', N'U') IS NULL
CREATE TABLE [dbo].[KelmorPovp_pos_export_OPM_1] (
  PovpID_DET_export INT IDENTITY(1,1) PRIMARY KEY,
  Sklop NVARCHAR(50),
  Sklop_n NVARCHAR(50),
  Veza_ponudnik INT,
  Veza_vrsta_JN NVARCHAR(50),
  Veza_LEK_det DECIMAL(28, 8),
  Veza_LEK_JN DECIMAL(28, 8),
  Ident NVARCHAR(MAX),
  DEL_SIFRA NVARCHAR(MAX),
  POPUST DECIMAL(28, 8),
  ARTOPIS NVARCHAR(MAX),
  KOL_EM_ZA_LETO DECIMAL(28, 8),
  OPIS NVARCHAR(MAX),
  EM NVARCHAR(MAX),
  KATALOSKA_STEVILKA NVARCHAR(MAX),
  PROIZVAJALEC NVARCHAR(MAX),
  EM_V_PAK_DOB DECIMAL(28, 8),
  EM_V_EM_DOB DECIMAL(28, 8),
  CENA_EM_NE_DDV DECIMAL(28, 8),
  STOPNJA_DDV DECIMAL(28, 8),
  CENA_EM_Z_DDV DECIMAL(28, 8),
  CENA_EM_NE_DDV_POP DECIMAL(28, 8),
  CENA_EM_Z_DDV_POP DECIMAL(28, 8),
  CENA_PAK_NE_DDV DECIMAL(28, 8),
  CENA_PAK_Z_DDV DECIMAL(28, 8),
  CENA_PAK_NE_DDV_POP DECIMAL(28, 8),
  CENA_PAK_Z_DDV_POP DECIMAL(28, 8),
  VRED_NE_DDV DECIMAL(28, 8),
  VRED_Z_DDV DECIMAL(28, 8),
  SKLOP_TOTAL DECIMAL(28, 8),
  NiVnosa NVARCHAR(50),
  message_opis NVARCHAR(MAX),
  message_koda NVARCHAR(100),
  Lista INT DEFAULT 3
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'KelmorPovp_export_OPM_1_ponudnik')
CREATE INDEX [KelmorPovp_export_OPM_1_ponudnik]
  ON [dbo].[KelmorPovp_export_OPM_1] (exp_naziv, exp_sifra, PovpID);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'KelmorPovp_pos_export_OPM_1_ponudnik')
CREATE INDEX [KelmorPovp_pos_export_OPM_1_ponudnik]
  ON [dbo].[KelmorPovp_pos_export_OPM_1] (Veza_ponudnik);
GO
