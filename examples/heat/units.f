C=======================================================================
C     Small helpers: convergence test, clamping, unit names, and the
C     block data that gives the control block its first values.
C=======================================================================
      LOGICAL FUNCTION CONVGD(RES)
      INCLUDE 'grid.inc'
      REAL RES
      CONVGD = RES .LE. TOL
      RETURN
      END
C
      INTEGER FUNCTION ICLAMP(K, KLO, KHI)
      INTEGER K, KLO, KHI
      ICLAMP = MIN(MAX(K, KLO), KHI)
      RETURN
      END
C
      CHARACTER*8 FUNCTION UNITNM(K)
      INTEGER K, ICLAMP
      CHARACTER*8 NAMES(3)
      DATA NAMES /'KELVIN  ', 'CELSIUS ', 'RANKINE '/
      UNITNM = NAMES(ICLAMP(K, 1, 3))
      RETURN
      END
C
      BLOCK DATA CTRLBD
      INCLUDE 'grid.inc'
      DATA ALPHA, DT, TOL, NSTEP, MAXSTP /0.1, 0.2, 1.0E-4, 0, 5000/
      END
